#pragma once

#include <QDialog>
#include <exception>
#include <functional>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

// The folder chooser: a tree of folders and a folder-name field that follows
// the tree and in which a folder that does not exist yet may be typed. OK asks
// the confirmation first and closes only when it agrees.
class FolderDialog final : public QDialog
{
    Q_OBJECT
public:
    using Confirm = std::function<bool(const QString& folder)>;

    FolderDialog(const QString& title, const QString& startFolder, Confirm confirm,
                 QWidget* parent = nullptr);

    // Where the dialog opens: the start folder when it names an existing folder
    // (a relative one taken from the current folder), else the current folder.
    static QString openingFolder(const QString& startFolder);

    // The text of the folder-name field: the folder picked or what was typed.
    QString folder() const;

    // Runs the dialog; an exception thrown by the confirmation closes it and is
    // thrown again here, after the event loop is left.
    int exec() override;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFolder(const QString& path);

    Confirm m_confirm;
    QFileSystemModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QLineEdit* m_name = nullptr;
    std::exception_ptr m_failure;
    bool m_followOpening = true;
};
