// The catalogue of the settings record checked against itself and against the
// window: every column once in each order, every control present under its name
// and of the kind (and with the items) its encoding needs.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "store/SettingsCatalogue.h"
#include "support/FakeDialogs.h"
#include "ui/SettingsBinding.h"

#include <QSet>
#include <QtTest>

using store::Encoding;

// Each slot builds what it needs: the catalogue checks read store data only, and the window checks
// build a pdv::Application on FakeDialogs and then a TForm1 to search.
class TestSettingsCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void ninetyOneColumnsUniqueNames();
    void onlyTwoColumnsChangeLetterCaseOnSave();
    void loadOrderNamesEveryColumnOnce();
    void saveOrderNamesEveryColumnOnce();
    void priceLimitIsLoadedLast();
    void controlsExistOnceUnderTheirNames();
    void controlsAreOfTheirEncodingsKind();
    void indexedItemsAreTheRecordsItems();
    void captionsAndPagesAreTheWindows();
    void controlsOutsideTheRecord();
    void controlLookUpAnswersAsASearch_data();
    void controlLookUpAnswersAsASearch();
};

namespace {

// Takes a pointer to one of store::Column's C-string members, such as &store::Column::loadName,
// and reads that member from each catalogue entry in catalogue order as Latin-1 text.
QStringList namesOf(const char*(store::Column::*name))
{
    QStringList names;
    for (const store::Column& c : store::catalogue())
        names << QString::fromLatin1(c.*name);
    return names;
}

// An order passes only if it has 91 entries, 91 distinct entries, no entry outside names (case
// counts) and no name left out. The size and the distinct count together stop a repeated entry
// from standing in for a missing one. A failing QCOMPARE here returns from this helper only, but
// the calling test is still marked failed.
void checkOrder(const QStringList& order, const QStringList& names)
{
    QCOMPARE(order.size(), 91);
    QCOMPARE(QSet<QString>(order.begin(), order.end()).size(), 91);
    for (const QString& name : order)
        QVERIFY2(names.contains(name), qPrintable(name)); // exactly as the column is named
    for (const QString& name : names)
        QVERIFY2(order.contains(name), qPrintable(name));
}

} // namespace

void TestSettingsCatalogue::ninetyOneColumnsUniqueNames()
{
    // Load names are put in a set upper-cased, so two names that differ only in letter case count
    // once and the set ends below 91. Control names are compared exactly as written.
    QCOMPARE(int(store::catalogue().size()), 91);
    QSet<QString> upper, controls;
    for (const store::Column& c : store::catalogue()) {
        upper.insert(QString::fromLatin1(c.loadName).toUpper());
        controls.insert(QString::fromUtf8(c.controlName));
    }
    QCOMPARE(upper.size(), 91);
    QCOMPARE(controls.size(), 91);
}

void TestSettingsCatalogue::onlyTwoColumnsChangeLetterCaseOnSave()
{
    // Each save name must equal its load name when both are upper-cased. The columns whose case
    // does differ are collected as "load/save", in catalogue order, and must be exactly the two
    // listed.
    QStringList differing;
    for (const store::Column& c : store::catalogue()) {
        const QString load = QString::fromLatin1(c.loadName), save = QString::fromLatin1(c.saveName);
        QCOMPARE(load.toUpper(), save.toUpper());
        if (load != save)
            differing << load + u'/' + save;
    }
    QCOMPARE(differing, (QStringList{"Qt_mesa/QT_MESA", "PERGUNTA_Placa/PERGUNTA_PLACA"}));
}

void TestSettingsCatalogue::loadOrderNamesEveryColumnOnce()
{
    checkOrder(store::loadOrder(), namesOf(&store::Column::loadName));
}

void TestSettingsCatalogue::saveOrderNamesEveryColumnOnce()
{
    checkOrder(store::saveOrder(), namesOf(&store::Column::saveName));
}

// The flag strings and the address follow the other columns; the price limit
// ends loading, so that the input ends with the stored value.
void TestSettingsCatalogue::priceLimitIsLoadedLast()
{
    // mid(86) takes the last five of the 91 load-order entries, indexes 86 to 90. The column at
    // index 83 is checked on its own.
    QCOMPARE(store::loadOrder().mid(86),
             (QStringList{"DESC_ACRES", "FORMAS_PGTO", "EMAIL_OP", "EMAIL_ENDREC", "LIMITE_PRECO"}));
    QCOMPARE(store::loadOrder().at(83), QStringLiteral("NFCE_SAT"));
}

void TestSettingsCatalogue::controlsExistOnceUnderTheirNames()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    TForm1 form;
    for (const store::Column& c : store::catalogue()) {
        // ui::controlOf gives the control a column names on this form, or null when there is none.
        QWidget* control = ui::controlOf(form, c);
        QVERIFY2(control, c.controlName);
        // A second control of the same name would leave loading and saving
        // with whichever one the search meets first.
        QCOMPARE(form.findChildren<QWidget*>(QString::fromUtf8(c.controlName)).size(), 1);
    }
}

// Each encoding accepts one widget kind, and YesNo, SpinNumber and PriceLimit also fix the items,
// the range or the exact control.
void TestSettingsCatalogue::controlsAreOfTheirEncodingsKind()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    TForm1 form;
    for (const store::Column& c : store::catalogue()) {
        QWidget* w = ui::controlOf(form, c);
        QVERIFY2(w, c.controlName);
        // Labels each failure with the load name and the control name, for example "NFCE_TOKEN /
        // <control name>".
        const QByteArray what = QByteArray(c.loadName) + " / " + c.controlName;
        switch (c.encoding) {
        case Encoding::Text:
        case Encoding::NumberText:
        case Encoding::NumberAsText:
            QVERIFY2(qobject_cast<TEdit*>(w), what);
            break;
        case Encoding::YesNo: {
            auto* group = qobject_cast<TRadioGroup*>(w);
            QVERIFY2(group, what);
            // Both items must be there and in this order, because the encoding relies on their
            // order.
            QCOMPARE(group->items(), (QStringList{"Sim", "Não"}));
            break;
        }
        case Encoding::ItemIndex:
        case Encoding::TextLookup:
            QVERIFY2(qobject_cast<TRadioGroup*>(w) || qobject_cast<TComboBox*>(w), what);
            break;
        case Encoding::InvertedCheck:
            QVERIFY2(qobject_cast<TCheckBox*>(w), what);
            break;
        case Encoding::SpinNumber: {
            auto* spin = qobject_cast<TSpinEdit*>(w);
            QVERIFY2(spin, what);
            // The spin box must accept 1 to 999, no wider and no narrower.
            QCOMPARE(spin->minimum(), 1);
            QCOMPARE(spin->maximum(), 999);
            break;
        }
        case Encoding::MemoText:
            QVERIFY2(qobject_cast<TMemo*>(w), what);
            break;
        case Encoding::FlagString:
            QVERIFY2(qobject_cast<TCheckListBox*>(w), what);
            break;
        case Encoding::PriceLimit:
            // The price-limit column names the CkLimitaPreço check box itself, and the window must
            // also have edtlimpreco, a control that no column names (see
            // controlsOutsideTheRecord).
            QCOMPARE(w, static_cast<QWidget*>(form.CkLimitaPreço));
            QVERIFY(form.edtlimpreco);
            break;
        }
    }
}

// Indexes and looked-up texts mean the items in this order.
void TestSettingsCatalogue::indexedItemsAreTheRecordsItems()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    TForm1 form;
    // Pairs a load name with the items its control must list, in the control's own order. NFCE_UF
    // lists 27 codes and BALANCA_MODELO 20 names.
    const QList<QPair<const char*, QStringList>> expected = {
        {"NFCE_AMBIENTE", {"Produção", "Homologação"}},
        {"NFCE_FORMA_EMISSAO", {"Normal", "Contingência"}},
        {"NFCE_TIPO_DANFE", {"Resumido", "Completo"}},
        {"NFCE_UF", {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                     "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"}},
        {"IMPRESSORA_TIPO", {"Sem Impressora", "Não Fiscal"}},
        {"IMPRESSORA_MODELO", {"BEMATECH", "DARUMA", "EPSON", "ELGIN", "SWEDA"}},
        {"GAVETA_TIPO", {"Sem Gaveta", "Gaveta ImpNãoFiscal"}},
        {"BALANCA_MODELO",
         {"Nenhum",  "Filizola", "Toledo",   "Toledo2090", "Toledo2180", "Urano",   "LucasTec",
          "Magna",   "Digitron", "Magellan", "UranoPOP",   "Lider",      "Rinnert", "Muller",
          "Saturno", "AFTS",     "Generica", "Libratek",   "Micheletti", "Alfa"}},
        {"MODULO_TIPO", {"Duvoruzuv", "Murvanto"}},
        {"TIPODANFENFCE", {"Padrão", "TM-T20", "48mm", "EH", "Resumido"}},
        {"TIPO_Z", {"Normal", "Simples", "S/Visualização", "C/Conferencia"}},
        {"NFCE_SAT", {"NFCE", "SAT"}},
        {"DESC_ACRES", {"Desconto - %", "Desconto - R$", "Acréscimo - %", "Acréscimo - R$"}},
        {"EMAIL_OP", {"Fechamento"}},
    };
    for (const auto& [name, items] : expected) {
        // store::column finds the catalogue entry by its load name.
        QWidget* w = ui::controlOf(form, store::column(QString::fromLatin1(name)));
        QVERIFY2(w, name);
        QStringList actual;
        // Items are read from whichever of the three kinds the control is. A control of any other
        // kind leaves actual empty, so the comparison fails.
        if (auto* group = qobject_cast<TRadioGroup*>(w))
            actual = group->items();
        else if (auto* box = qobject_cast<TComboBox*>(w))
            for (int i = 0; i < box->count(); ++i)
                actual << box->itemText(i);
        else if (auto* list = qobject_cast<TCheckListBox*>(w))
            actual = list->items();
        QCOMPARE(actual, items);
    }
}

// A finding names the control by the catalogue's caption and page: they must be
// the ones the technician sees, and the items the checks read the control's.
void TestSettingsCatalogue::captionsAndPagesAreTheWindows()
{
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    TForm1 form;
    for (const store::Column& c : store::catalogue()) {
        QWidget* w = ui::controlOf(form, c);
        QVERIFY2(w, c.controlName);
        // The catalogue's caption must equal the control's accessible name.
        QCOMPARE(c.captionText(), w->accessibleName());
        // page becomes the index of the last PG page that contains the control. It stays at -1 if
        // no page contains it, and -1 matches no stored page.
        int page = -1;
        for (int i = 0; i < form.PG->count(); ++i)
            if (form.PG->widget(i)->isAncestorOf(w))
                page = i;
        QCOMPARE(page, int(c.page));
        // Columns with no items skip the item comparison, and so do TextLookup columns. NFCE_UF is
        // still compared directly after the loop.
        if (c.items.empty() || c.encoding == Encoding::TextLookup)
            continue;
        QStringList items;
        // Builds each item through the column's itemText, so a radio group must equal that list as
        // a whole.
        for (qint64 i = 0; i < qint64(c.items.size()); ++i)
            items << c.itemText(i);
        if (auto* group = qobject_cast<TRadioGroup*>(w))
            QCOMPARE(group->items(), items);
        else if (auto* box = qobject_cast<TComboBox*>(w))
            for (int i = 0; i < box->count(); ++i)
                QCOMPARE(box->itemText(i), items.value(i));
    }
    QStringList states;
    // Reads NFCE_UF's raw items as UTF-8, without itemText, and requires the CBUF box to hold the
    // same codes in the same order.
    for (const char* state : store::column(QStringLiteral("NFCE_UF")).items)
        states << QString::fromUtf8(state);
    QStringList boxStates;
    for (int i = 0; i < form.CBUF->count(); ++i)
        boxStates << form.CBUF->itemText(i);
    QCOMPARE(states, boxStates);
}

void TestSettingsCatalogue::controlsOutsideTheRecord()
{
    // Any column that named one of these four controls would fail the test with that control's
    // name.
    for (const char* name : {"rg_touch_mesa", "edit_emitente", "rg_modo_conexao", "edtlimpreco"})
        for (const store::Column& c : store::catalogue())
            QVERIFY2(QByteArray(c.controlName) != name, name);
}

void TestSettingsCatalogue::controlLookUpAnswersAsASearch_data()
{
    QTest::addColumn<QString>("change");
    // Each row makes one change that an index of the pages could get wrong: a new form, a renamed
    // control, or a control deleted and replaced.
    QTest::newRow("a second window") << "window";
    QTest::newRow("the control renamed") << "renamed";
    QTest::newRow("the control replaced") << "replaced";
}

// Look-ups go through an index of the pages; after each change it answers as a
// search of the pages by name does.
void TestSettingsCatalogue::controlLookUpAnswersAsASearch()
{
    QFETCH(QString, change);
    FakeDialogs dialogs;
    pdv::Application app(dialogs);
    const store::Column& column = store::column(QStringLiteral("NFCE_TOKEN"));
    const QString name = QString::fromUtf8(column.controlName);
    auto form = std::make_unique<TForm1>();
    // The first look-up fills whatever index controlOf keeps, so the change that follows has to be
    // noticed by it.
    QVERIFY(ui::controlOf(*form, column));
    if (change == "window") {
        // The old form is destroyed before the new one is built, so answers for its controls must
        // not carry over.
        form.reset();
        form = std::make_unique<TForm1>();
    } else if (change == "renamed") {
        // After the rename, a search by the old name finds nothing, so the look-up must give null.
        ui::controlOf(*form, column)->setObjectName(QStringLiteral("outro"));
    } else {
        QWidget* old = ui::controlOf(*form, column);
        // The replacement is created in the same parent before the old control is deleted, and it
        // takes the name only after that, so no two controls ever share the name.
        auto* replacement = new TEdit(old->parentWidget());
        delete old;
        replacement->setObjectName(name);
    }
    // The look-up must give exactly what a search of PG by the control's name gives, null
    // included.
    QCOMPARE(ui::controlOf(*form, column), form->PG->findChild<QWidget*>(name));
    // Only the renamed case leaves no control under the name.
    QCOMPARE(ui::controlOf(*form, column) != nullptr, change != "renamed");
}

QTEST_MAIN(TestSettingsCatalogue)
#include "tst_settings_catalogue.moc"
