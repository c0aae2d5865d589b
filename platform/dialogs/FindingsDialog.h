#pragma once

#include "platform/app/Dialogs.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

// The findings of a check of the settings: a summary line, then one row per
// finding (severity icon, page, caption, message) and a close button. Enter or a
// double click on a row chooses it and closes the list, so that the window can
// go to the finding's control.
class FindingsDialog final : public QDialog
{
    Q_OBJECT
public:
    FindingsDialog(const QString& summary, const QList<pdv::FindingEntry>& findings,
                   QWidget* parent = nullptr);

    // The finding chosen, or -1 when the list was closed without a choice.
    int chosenIndex() const { return m_chosen; }

private:
    QTreeWidget* m_list = nullptr;
    int m_chosen = -1;
};
