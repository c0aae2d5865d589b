/*
 * A folder chooser built from a QFileSystemModel over the whole file system, a tree that shows
 * only the name column, and a text field. The field names the folder OK returns: picking a folder
 * in the tree overwrites it, and a path may also be typed there. Accepting first calls the
 * optional confirmation. If the confirmation throws, the exception is stored, the dialog is
 * rejected, and exec throws it again once the event loop has ended. Until the user clicks, scrolls
 * or presses a key, each background load scrolls the tree back to the opening folder.
 */
#include "platform/dialogs/FolderDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

FolderDialog::FolderDialog(const QString& title, const QString& startFolder, Confirm confirm, QWidget* parent)
    : QDialog(parent), m_confirm(std::move(confirm))
{
    setObjectName(QStringLiteral("FolderDialog"));
    setWindowTitle(title);
    resize(420, 460);

    m_model = new QFileSystemModel(this);
    // Only folders and drives are listed, without the "." and ".." entries.
    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    // An empty root path makes the model cover every drive, not a single folder.
    m_model->setRootPath(QString());

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    // Column 0 holds the name; the others (size, type, date) are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);

    auto* nameLabel = new QLabel(tr("&Directory Name:"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("folderName"));
    nameLabel->setBuddy(m_name);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // No help file is installed with the program: the button is there and does nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &FolderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FolderDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);

    // Picking a folder in the tree replaces whatever was typed, as the field
    // always names the folder OK will return.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index, for example after the model moves rows, leaves the field
                // unchanged.
                if (current.isValid())
                    m_name->setText(QDir::toNativeSeparators(m_model->filePath(current)));
            });

    // The model reads and sorts the folders in the background, moving rows as
    // it goes: keep the opening folder in sight until the user takes over.
    const QString opening = openingFolder(startFolder);
    const auto follow = [this] {
        if (m_followOpening)
            m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    };
    connect(m_model, &QFileSystemModel::directoryLoaded, this, follow);
    connect(m_model, &QFileSystemModel::layoutChanged, this, follow);
    // The tree, its viewport and its scroll bar are all watched, so input on any of them stops the
    // following.
    for (QObject* part : {static_cast<QObject*>(m_tree), static_cast<QObject*>(m_tree->viewport()),
                          static_cast<QObject*>(m_tree->verticalScrollBar())})
        part->installEventFilter(this);
    // Runs after the connections are made, so the loads that follow keep centring this folder.
    showFolder(opening);
    m_name->setFocus();
}

QString FolderDialog::openingFolder(const QString& startFolder)
{
    const QFileInfo start(startFolder);
    // An empty or non-folder start falls back to the current folder. A relative start is resolved
    // from the current folder and then cleaned, so "sub/../data" becomes "<current>/data".
    if (!startFolder.isEmpty() && start.isDir())
        return QDir::cleanPath(start.absoluteFilePath());
    return QDir::currentPath();
}

void FolderDialog::showFolder(const QString& path)
{
    // When the model gives no index for the path, the tree is left as it is, but the field still
    // names the path.
    const QModelIndex index = m_model->index(path);
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->expand(index);
        m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    m_name->setText(QDir::toNativeSeparators(path));
}

bool FolderDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_followOpening = false;
        break;
    default:
        break;
    }
    // Input is only noticed here, never consumed, so the widgets still receive it.
    return QDialog::eventFilter(watched, event);
}

QString FolderDialog::folder() const
{
    return m_name->text();
}

int FolderDialog::exec()
{
    // Cleared first, so a failure from an earlier run cannot be thrown again.
    m_failure = nullptr;
    const int result = QDialog::exec();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return result;
}

// Runs from a button's signal: nothing may leave it as an exception.
void FolderDialog::accept()
{
    if (m_confirm) {
        try {
            // A refusal keeps the dialog open and sends the user back to the field.
            if (!m_confirm(folder())) {
                m_name->setFocus();
                return;
            }
        } catch (...) {
            // Stores the exception and rejects, which leaves the event loop; exec throws it again
            // afterwards.
            m_failure = std::current_exception();
            QDialog::reject();
            return;
        }
    }
    QDialog::accept();
}
