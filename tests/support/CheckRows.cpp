/*
 * Builds in-memory settings rows for the checks' tests: a map of known-good values by column name,
 * a small notation for changing some of them, and a row laid out in catalogue order from a map.
 * Numbers are stored as qint64 values and everything else as text, and rowOf derives each column's
 * kind from that choice.
 */
#include "support/CheckRows.h"

#include "store/SettingsCatalogue.h"

namespace CheckRows {

QMap<QString, db::Value> goodValues()
{
    const auto text = [](const char* v) { return db::Value(QString::fromUtf8(v)); };
    // Keys name catalogue columns; a key the catalogue lacks is ignored by rowOf, which walks the
    // catalogue and looks values up.
    return {
        {"NFCE_NUMERO", text("123")},
        {"NFCE_SERIE", text("1")},
        {"NFCE_AMBIENTE", qint64(0)},
        {"NFCE_PASTA_CANCELADAS", text("/pdv/nfce/canceladas")},
        {"NFCE_PASTA_CONTINGENCIAS", text("/pdv/nfce/contingencias")},
        {"NFCE_PASTA_TRANSMITIDAS", text("/pdv/nfce/transmitidas")},
        {"NFCE_PASTA_VALIDADAS", text("/pdv/nfce/validadas")},
        {"NFCE_PASTA_PDF", text("/pdv/nfce/pdf")},
        {"PASTA_XML_COMPROVANTES", text("/pdv/xml")},
        {"NFCE_ID_TOKEN", text("000001")},
        {"NFCE_TOKEN", text("A1B2C3D4E5F6A7B8C9D0")},
        {"NFCE_NUMERO_SERIE_CERTIFICADO", text("0A1B2C3D")},
        {"NFCE_FORMA_EMISSAO", qint64(0)},
        {"NFCE_UF", text("SP")},
        {"NFCE_PATHSALVAR", text("/pdv/nfce/envio")},
        {"NFCE_CFOP_PADRAO_VENDA", text("5102")},
        {"COD_ATIV_SAT", text("")},
        {"SAT_AC", text("")},
        {"IMPRESSORA_TIPO", qint64(1)},
        {"IMPRESSORA_PORTA", text("/dev/usb/lp0")},
        {"GAVETA_TIPO", qint64(0)},
        {"GAVETA_PORTA", text("COM2")},
        {"BALANCA_MODELO", qint64(0)},
        {"BALANCA_PORTA", text("")},
        {"HABILITA_IMP_COZ", qint64(1)},
        {"IMPRESSORA_COZINHA_PORTA", text("")},
        {"HAB_IMG_PRODUTO", qint64(1)},
        {"CAMINHO_IMG_PRODUTO", text("")},
        {"HAB_LOGO", qint64(0)},
        {"CAMINHO_LOGO", text("/pdv/logo.png")},
        {"FORMAS_PGTO", text("1100000000")},
        {"BANCO_HOST", text("")},
        {"BANCO_CAMINHO_BASE", text("")},
        {"ID_EMITENTE", text("1")},
        {"NFCE_SAT", qint64(0)},
    };
}

store::SettingsRow rowOf(const QMap<QString, db::Value>& values)
{
    std::vector<db::ColumnInfo> columns;
    std::vector<db::Value> row;
    for (const store::Column& c : store::catalogue()) {
        db::ColumnInfo info;
        info.name = c.name();
        // A column the map lacks gets a default-constructed Value, the same value withChanges uses
        // for NULL.
        const db::Value value = values.value(info.name);
        // Only a qint64 makes an Integer column; text and NULL both give Text.
        info.kind = std::holds_alternative<qint64>(value) ? db::ColumnKind::Integer : db::ColumnKind::Text;
        columns.push_back(info);
        row.push_back(value);
    }
    return store::SettingsRow(QStringLiteral("PARAMETROS"), true, columns, row);
}

QMap<QString, db::Value> withChanges(const QStringList& changes, QMap<QString, db::Value> values)
{
    for (const QString& change : changes) {
        const int at = int(change.indexOf(u'='));
        const QString name = change.left(at), value = change.mid(at + 1);
        // "COLUMN=#12" stores 12, "COLUMN=#x" stores 0 because toLongLong gives 0 for non-numeric
        // text, and "COLUMN=" stores empty text.
        if (value == u'~')
            values[name] = db::Value();
        else if (value.startsWith(u'#'))
            values[name] = value.mid(1).toLongLong();
        else
            values[name] = value;
    }
    return values;
}

} // namespace CheckRows
