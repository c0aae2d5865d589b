// pdvconfig colunas: the catalogue as a template writer reads it, and as the
// shell's completion takes the names from (the first field of each line).
#include "cli/Command.h"
#include "cli/Context.h"
#include "cli/Interruption.h"
#include "store/ControlValues.h"
#include "store/SettingsCatalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

// The one option this command takes; the same constant names it in the command's row and is looked
// up in the parsed invocation, so the two cannot drift apart.
const QString kJson = QStringLiteral("--json");

// Maps a catalogue page to the caption the window shows; Configuracoes and any value the switch
// doesn't list fall through to "Configurações".
QString pageName(store::Page page)
{
    switch (page) {
    case store::Page::Nfce:
        return QStringLiteral("NFC-e");
    case store::Page::Sat:
        return QStringLiteral("SAT");
    case store::Page::Pdv:
        return QStringLiteral("PDV");
    case store::Page::Mesas:
        return QStringLiteral("Comandas / Mesas");
    case store::Page::Posto:
        return QStringLiteral("Posto");
    case store::Page::Configuracoes:
        break;
    }
    // Reached by the break from Configuracoes and by any unlisted value, so the function always
    // returns a text.
    return QStringLiteral("Configurações");
}

// The kind of control, as the technician sees it in the window.
QString kindName(store::Encoding encoding)
{
    // Several encodings share one label: Text and MemoText read "texto", and the three number
    // encodings read "número".
    switch (encoding) {
    case store::Encoding::Text:
    case store::Encoding::MemoText:
        return QStringLiteral("texto");
    case store::Encoding::YesNo:
        return QStringLiteral("sim/não");
    case store::Encoding::ItemIndex:
        return QStringLiteral("opção (índice)");
    case store::Encoding::InvertedCheck:
        return QStringLiteral("marcar");
    case store::Encoding::SpinNumber:
    case store::Encoding::NumberText:
    case store::Encoding::NumberAsText:
        return QStringLiteral("número");
    case store::Encoding::TextLookup:
        return QStringLiteral("opção (texto)");
    case store::Encoding::FlagString:
        return QStringLiteral("lista de marcas");
    case store::Encoding::PriceLimit:
        break;
    }
    // PriceLimit, and any encoding the switch doesn't list, ends here.
    return QStringLiteral("limite de preço");
}

// The values a column takes: its control's, or the texts a lookup offers.
QString allowed(const store::Column& column)
{
    // A lookup with items lists its item texts joined by ", ", so items "A" and "B" give "A, B"; a
    // lookup with no items falls through to the generic path below.
    if (column.encoding == store::Encoding::TextLookup && !column.items.empty()) {
        QStringList texts;
        for (const char* item : column.items)
            texts << QString::fromUtf8(item);
        return texts.join(QStringLiteral(", "));
    }
    const QString values = store::allowedValues(column);
    // A non-empty text from allowedValues wins; with none and no range set, the empty text is
    // returned as it is.
    if (!values.isEmpty() || !column.range.isSet())
        return values;
    // Only a column with a set range and no listed values reaches here: min 1 and max 99 give "de
    // 1 a 99".
    return QStringLiteral("de %1 a %2").arg(column.range.min).arg(column.range.max);
}

int runColumns(const Invocation& invocation, Context& context)
{
    // With --json the whole catalogue goes out as one indented JSON array, one object per column,
    // with secreto and do_caixa as booleans rather than marks.
    if (invocation.has(kJson)) {
        QJsonArray columns;
        for (const store::Column& column : store::catalogue())
            columns.append(QJsonObject{{QStringLiteral("nome"), QString::fromLatin1(column.saveName)},
                                       {QStringLiteral("pagina"), pageName(column.page)},
                                       {QStringLiteral("rotulo"), column.captionText()},
                                       {QStringLiteral("tipo"), kindName(column.encoding)},
                                       {QStringLiteral("valores"), allowed(column)},
                                       {QStringLiteral("secreto"), column.secret},
                                       {QStringLiteral("do_caixa"), column.perTill}});
        // runCommandLine flushes out after run returns and reports a failed write itself, so
        // success is returned here without checking the write.
        context.out.write(QJsonDocument(columns).toJson(QJsonDocument::Indented));
        return ExitSuccess;
    }
    // Otherwise one tab-separated line per column, in catalogue order; the save name comes first.
    for (const store::Column& column : store::catalogue()) {
        // The last field holds "do caixa" and/or "secreto", joined by ", ", and is empty when
        // neither applies.
        QStringList marks;
        if (column.perTill)
            marks << QStringLiteral("do caixa");
        if (column.secret)
            marks << QStringLiteral("secreto");
        context.out.print(QStringList{QString::fromLatin1(column.saveName), pageName(column.page),
                                      column.captionText(), kindName(column.encoding), allowed(column),
                                      marks.join(QStringLiteral(", "))}
                              .join(u'\t') +
                          u'\n');
    }
    return ExitSuccess;
}

} // namespace

Command columnsCommand()
{
    // Fields follow Command's order: the name, no positional argument, the summary, one detail
    // line, the --json option and the exit codes. Then come the runner, no failure handler (so the
    // default "pdvconfig: <error>" with ExitError), and interruptFileCommand for signals and time
    // limits.
    return {
        QStringLiteral("colunas"),
        QString(),
        QStringLiteral("lista as 91 colunas, uma por linha, separadas por tabulação: nome, página,"),
        {QStringLiteral("rótulo, tipo, valores aceitos, \"do caixa\" e \"secreto\" (--json: uma lista)")},
        {{kJson, {}, QStringLiteral("um objeto JSON por coluna, numa lista")}},
        {{ExitSuccess, QStringLiteral("sucesso")}, {ExitError, QStringLiteral("erro")}},
        runColumns,
        {},
        interruptFileCommand,
    };
}

} // namespace cli
