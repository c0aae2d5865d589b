// libFuzzer target for the settings-file reader: any bytes, read as a file
// that importar or comparar was given. A file may be refused with a message,
// never crash, leak or hit undefined behaviour (built with ASan and UBSan).
#include "core/Error.h"
#include "store/SettingsFile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const store::SettingsFile file = store::readSettingsFile(bytes);
        for (const store::FileColumn& column : file.columns) {
            if (!column.column || column.name.isEmpty())
                __builtin_trap(); // a column read must be a column of the catalogue, named
        }
    } catch (const pdv::Error& e) {
        if (e.message().isEmpty())
            __builtin_trap(); // a refusal always says why
    }
    return 0;
}
