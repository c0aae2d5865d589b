#pragma once

#include <QByteArray>
#include <QString>

namespace cli {

class Output;

// Where an exported file went.
enum class ExportTarget {
    StandardOutput, // "-", /dev/stdout, /dev/fd/1: written through `out`
    Stream,         // a FIFO, a device, another open descriptor: written straight into it
    RegularFile,    // a file of its own, made private and renamed into place
};

// Writes `contents` to `path`. A regular file or a new path gets a private file
// renamed into place; anything else that exists (a FIFO, a character device,
// /dev/stdout, /dev/fd/N, or a symbolic link to one of them) is written into as
// it is, and is never renamed over, removed or given another mode. A name of a
// descriptor is taken only for one the process was started with. Raises
// "Não foi possível gravar <path>: <reason>".
ExportTarget writeExport(const QString& path, const QByteArray& contents, Output& out);

} // namespace cli
