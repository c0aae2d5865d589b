#pragma once

#include <QByteArray>
#include <QString>

// Files that hold the terminal's secrets (the CSC token, the certificate's
// serial) are readable by their owner alone, whatever the umask.
namespace store {

// Writes `contents` as the whole of `path`, mode 0600: through a new file in the
// same folder, renamed over `path` once complete, so a failure leaves whatever
// was there; the folder is synced after the rename, so that a power cut leaves
// the old file or the new one. Raises "Não foi possível gravar <path>: <reason>".
void writePrivateFile(const QString& path, const QByteArray& contents);

// Creates `path` anew with `contents`, mode 0600, durably: written and synced
// under a hidden name, then linked to `path` and the folder synced, so that
// `path` never names a partial file. Returns false, writing nothing, when the
// file already exists; raises with the reason for any other failure, after
// removing what it had begun.
bool createPrivateFile(const QString& path, const QByteArray& contents);

// Creates `path` and its missing parents, each new folder mode 0700; a folder
// that exists keeps its mode. Raises with the reason.
void makePrivateFolder(const QString& path);

// Removes the hidden files being written now, for a thread that is about to
// end the process on a signal, and lets no other be created. Waits at most a
// second for one being created or renamed.
void removeUnfinishedFiles();

// Writes the whole of `contents` to `fd`, through short writes and
// interruptions. Returns 0, or the errno of the write that failed (EIO when it
// wrote nothing).
int writeWhole(int fd, const QByteArray& contents);

// The reason of a failed system call, in Portuguese.
QString systemErrorText(int error);

} // namespace store
