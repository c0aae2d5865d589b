#include "support/SettingsDb.h"

#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "store/ConnectionProfiles.h"
#include "store/SettingsCatalogue.h"
#include "support/FirebirdTestDb.h"
#include "ui/SettingsBinding.h"

#include <QRadioButton>
#include <stdexcept>

namespace SettingsDb {

namespace {

std::unique_ptr<db::Connection> connect(const QString& path)
{
    // Each call makes and opens its own connection from the test profile; the caller owns it, and
    // it goes away when the pointer is destroyed.
    auto connection = std::make_unique<db::Connection>(QStringLiteral("settings-check"));
    for (const auto& [name, value] : FirebirdTestDb::profile(path))
        connection->setParam(name, value);
    connection->open();
    return connection;
}

} // namespace

QString create(const QString& name, const QString& extraSql, bool withRow, Texts texts)
{
    QString sql = FirebirdTestDb::sqlFile(QStringLiteral("settings_schema.sql"));
    if (texts == Texts::Fixed) {
        // Rewrites the declarations as text: VARCHAR(20) becomes CHAR(20), and every text blob
        // becomes CHAR(400).
        sql.replace(QStringLiteral("VARCHAR("), QStringLiteral("CHAR("));
        sql.replace(QStringLiteral("BLOB SUB_TYPE TEXT"), QStringLiteral("CHAR(400)"));
    }
    // The schema is committed before the sample row is inserted, and the extra SQL gets a commit
    // of its own before it runs.
    sql += QStringLiteral("\ncommit;\n");
    if (withRow)
        sql += FirebirdTestDb::sqlFile(QStringLiteral("settings_row.sql"));
    if (!extraSql.isEmpty())
        sql += QStringLiteral("\ncommit;\n") + extraSql;
    return FirebirdTestDb::create(name, sql);
}

QStringList columns(const QString& path)
{
    auto connection = connect(path);
    db::Query query(*connection, QStringLiteral("columns"));
    // rdb$field_name is a padded CHAR, hence the trim; rdb$field_position gives the declared
    // column order.
    query.setSql(QStringLiteral("select trim(rdb$field_name) as name from rdb$relation_fields "
                                "where rdb$relation_name = 'PARAMETROS' order by rdb$field_position"));
    query.open();
    QStringList names;
    for (query.first(); !query.eof(); query.next())
        names << query.field(QStringLiteral("NAME")).asString();
    return names;
}

QList<Row> rows(const QString& path)
{
    // The column list comes first, so that every row map has an entry for every column, with NULL
    // read as kNull.
    const QStringList names = columns(path);
    auto connection = connect(path);
    db::Query query(*connection, QStringLiteral("rows"));
    query.setSql(QStringLiteral("select * from parametros"));
    query.open();
    QList<Row> result;
    for (query.first(); !query.eof(); query.next()) {
        Row row;
        for (const QString& name : names) {
            const db::Field field = query.field(name);
            row.insert(name, field.isNull() ? kNull : field.asString());
        }
        result << row;
    }
    return result;
}

Row onlyRow(const QString& path)
{
    const QList<Row> all = rows(path);
    // Zero rows and more than one row both throw.
    if (all.size() != 1)
        throw std::runtime_error(QStringLiteral("PARAMETROS has %1 rows").arg(all.size()).toStdString());
    return all.first();
}

std::unique_ptr<TForm1> makeWindow(const QString& path)
{
    TForm1Setup setup;
    setup.profiles = FirebirdTestDb::chainTo(path);
    return std::make_unique<TForm1>(setup);
}

void pickFirebird(TForm1& form)
{
    // click() emits the button's signals as a real click would.
    form.rg_modo_conexao->button(1)->click();
}

std::unique_ptr<TForm1> openWindow(const QString& path)
{
    auto form = makeWindow(path);
    pickFirebird(*form);
    return form;
}

TwoDatabaseWindow::TwoDatabaseWindow(const QString& sqlServerStandIn, const QString& firebird)
{
    log.answeringSqlServer = store::defaultProfiles().namedInstance.value(1).second;
    log.standInPath = sqlServerStandIn;
    TForm1Setup setup;
    setup.drivers = recordingDrivers(log);
    setup.profiles = FirebirdTestDb::chainTo(firebird);
    form = std::make_unique<TForm1>(setup);
    pdv::Application::guard([this] { form->FormShow(); });
}

// log is declared before form, so the window and its drivers are destroyed before the log they
// write to.
TwoDatabaseWindow::~TwoDatabaseWindow() = default;

QString controlState(TForm1& form, const QString& columnName)
{
    const store::Column& column = store::column(columnName);
    QWidget* control = ui::controlOf(form, column);
    // The price limit is bound to three controls, so it is reported as e.g. "checked 10 shown".
    // Every other control is matched by its widget type.
    if (column.encoding == store::Encoding::PriceLimit)
        return QStringLiteral("%1 %2 %3")
            .arg(form.CkLimitaPreço->isChecked() ? "checked" : "unchecked", form.edtlimpreco->text(),
                 form.edtlimpreco->isHidden() ? "hidden" : "shown");
    if (auto* edit = qobject_cast<TEdit*>(control))
        return edit->text();
    if (auto* group = qobject_cast<TRadioGroup*>(control))
        return QString::number(group->itemIndex());
    if (auto* box = qobject_cast<TComboBox*>(control))
        return QStringLiteral("%1:%2").arg(box->currentIndex()).arg(box->currentText());
    if (auto* check = qobject_cast<TCheckBox*>(control))
        return check->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto* spin = qobject_cast<TSpinEdit*>(control))
        return spin->cleanText();
    if (auto* memo = qobject_cast<TMemo*>(control))
        return memo->text();
    // Gives one flag per item, e.g. "101" for items one and three checked.
    if (auto* list = qobject_cast<TCheckListBox*>(control)) {
        QString flags;
        for (int i = 0; i < list->count(); ++i)
            flags += list->isChecked(i) ? u'1' : u'0';
        return flags;
    }
    // Reached when the bound control is none of the handled kinds.
    throw std::runtime_error("no control for " + columnName.toStdString());
}

} // namespace SettingsDb
