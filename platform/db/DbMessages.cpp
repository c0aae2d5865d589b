/*
 * Builds the Portuguese texts shown to the technician for lock conflicts, over-long text,
 * unidentifiable rows and commits that were refused or went unanswered. Each text states whether
 * anything was written. Where there is a client message, it goes after a line break, below the
 * layer's own sentence.
 */
#include "platform/db/DbMessages.h"

namespace db::messages {

QString lockConflict(const QString& clientText)
{
    return QStringLiteral(
               "Outro programa está gravando este registro no banco de dados neste momento; nada foi "
               "gravado. Tente novamente em instantes.\n") +
           clientText;
}

QString textTooLong(const QString& column, int limit, int length)
{
    // The placeholders are filled in this order: %1 is the column, %2 the actual length, %3 the
    // limit. For column "NOME", limit 60 and length 75, the text reads "tem 75 caracteres, mas o
    // campo aceita no máximo 60".
    return QStringLiteral(
               "O texto do campo '%1' tem %2 caracteres, mas o campo aceita no máximo %3; nada foi "
               "gravado.")
        .arg(column)
        .arg(length)
        .arg(limit);
}

QString rowNotIdentifiable(const QString& table)
{
    return QStringLiteral("A linha de %1 não pode ser identificada para a gravação: a tabela não tem chave "
                          "primária e nenhuma coluna lida permite uma comparação exata. Nada foi gravado.")
        .arg(table);
}

QString commitRefused(const QString& clientText)
{
    return QStringLiteral(
               "O banco de dados recusou a confirmação da gravação: nada foi gravado, e o registro "
               "ficou livre para os outros programas.\n") +
           clientText;
}

QString commitUnknown(const QString& clientText)
{
    return QStringLiteral(
               "O banco de dados não respondeu à confirmação da gravação: não se sabe se ela ficou "
               "no banco. Compare o banco com a cópia do que havia antes.\n") +
           clientText;
}

} // namespace db::messages
