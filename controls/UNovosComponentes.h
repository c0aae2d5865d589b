#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

// The window's text inputs. (Focus highlighting comes with the input-controls work.)
class TEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    bool Obrigatorio() const { return m_obrigatorio; }
    void setObrigatorio(bool value) { m_obrigatorio = value; }
    std::function<void()> onExit;

private:
    bool m_obrigatorio = false;
};

class TComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr) : QComboBox(parent) { setEditable(true); }
    bool Obrigatorio() const { return m_obrigatorio; }
    void setObrigatorio(bool value) { m_obrigatorio = value; }

private:
    bool m_obrigatorio = false;
};

class TMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
    bool Obrigatorio() const { return m_obrigatorio; }
    void setObrigatorio(bool value) { m_obrigatorio = value; }

private:
    bool m_obrigatorio = false;
};
