/*
 * Builds the settings window by hand: a page control of six tab pages over the top 994x579, and
 * under it a 49-pixel panel holding the Conferir, Salvar and Cancelar buttons and the
 * connection-mode radio group. Each page is created empty, named and captioned, then filled by its
 * own build function, which reaches it through the Form1Controls pointers set here. Object names
 * matter, because the settings binding finds controls by name under PG. The window font is set
 * before anything is built, so controls that set none inherit Verdana 13, or Verdana 15 under PG.
 */
#include "ui/WindowLayout.h"

#include "ui/Form1Controls.h"
#include "ui/LayoutKit.h"
#include "ui/LayoutPages.h"

#include <QFont>

namespace {

// Pixel size rather than point size, so text keeps the same pixels whatever the screen's
// resolution.
QFont verdana(int pixelSize)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixelSize);
    return font;
}

void buildPages(QWidget& window, Form1Controls& f)
{
    f.PG = new TPageControl(&window);
    f.PG->setObjectName(QStringLiteral("PG"));
    f.PG->setAccessibleName(QStringLiteral("Páginas"));
    f.PG->setGeometry(0, 0, 994, 579);
    f.PG->setFont(verdana(15));
    // Table order is tab order: index 0 is the NFC-e page, 1 SAT, 2 PDV, 3 tables, 4 fuel station
    // and 5 settings, matching the Page enum that the page rules use.
    const struct
    {
        QWidget** page;
        const char* name;
        QString caption;
    } pages[] = {
        {&f.sTabSheet1, "sTabSheet1", QStringLiteral(" Parâmetros NFCe")},
        {&f.sTabSheet6, "sTabSheet6", QStringLiteral("Parametros SAT")},
        {&f.sTabSheet2, "sTabSheet2", QStringLiteral("PDV")},
        {&f.sTabSheet4, "sTabSheet4", QStringLiteral("Comandas / Mesas")},
        {&f.sTabSheet5, "sTabSheet5", QStringLiteral("Posto")},
        {&f.sTabSheet3, "sTabSheet3", QStringLiteral("Configurações")},
    };
    for (const auto& page : pages) {
        *page.page = new QWidget(f.PG);
        (*page.page)->setObjectName(QString::fromLatin1(page.name));
        (*page.page)->setAccessibleName(page.caption.trimmed());
        f.PG->addTab(*page.page, page.caption);
    }

    buildNfcePage(f);
    buildSatPage(f);
    buildPdvPage(f);
    buildMesasPage(f);
    buildPostoPage(f);
    buildConfigPage(f);

    // Opens on the Configurações page, index 5.
    f.PG->setCurrentIndex(5);
}

void buildBottomPanel(QWidget& window, Form1Controls& f)
{
    f.Panel2 = new QFrame(&window);
    f.Panel2->setObjectName(QStringLiteral("Panel2"));
    // Starts at y 579, right under PG's 579-pixel height, and spans the same 994-pixel width.
    f.Panel2->setGeometry(0, 579, 994, 49);
    // A lowered inner bevel one pixel wide, no outer bevel.
    f.Panel2->setFrameShape(QFrame::Panel);
    f.Panel2->setFrameShadow(QFrame::Sunken);
    f.Panel2->setLineWidth(1);
    f.Panel2->setAutoFillBackground(true);
    QPalette palette = f.Panel2->palette();
    palette.setColor(QPalette::Window, QColor(243, 249, 254));
    f.Panel2->setPalette(palette);

    f.BtnOk1 = new QPushButton(QStringLiteral("&Salvar"), f.Panel2);
    f.BtnOk1->setObjectName(QStringLiteral("BtnOk1"));
    f.BtnOk1->setAccessibleName(QStringLiteral("Salvar"));
    f.BtnOk1->setGeometry(793, 1, 100, 47);
    f.BtnCanelar1 = new QPushButton(QStringLiteral("&Cancelar"), f.Panel2);
    f.BtnCanelar1->setObjectName(QStringLiteral("BtnCanelar1"));
    f.BtnCanelar1->setAccessibleName(QStringLiteral("Cancelar"));
    f.BtnCanelar1->setGeometry(893, 1, 100, 47);
    // In the free space left of "Salvar": checking comes before saving.
    f.BtnConferir = new QPushButton(QStringLiteral("Con&ferir"), f.Panel2);
    f.BtnConferir->setObjectName(QStringLiteral("BtnConferir"));
    f.BtnConferir->setAccessibleName(QStringLiteral("Conferir"));
    f.BtnConferir->setGeometry(693, 1, 100, 47);
    // Enter and Escape press no button.
    for (QPushButton* button : {f.BtnOk1, f.BtnCanelar1, f.BtnConferir}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    f.rg_modo_conexao = layout::radioGroup(f.Panel2, QStringLiteral("rg_modo_conexao"),
                                           QStringLiteral("Modo de Conexão"), {13, 6, 265, 39},
                                           {QStringLiteral("Mysql/MSSQL"), QStringLiteral("Firebird")}, 2, 0);

    // Focus moves from Conferir to Salvar and Cancelar and then to the radio group, the order in
    // which the buttons are laid out rather than the order in which they were created.
    layout::tabOrder({f.BtnConferir, f.BtnOk1, f.BtnCanelar1, f.rg_modo_conexao});
}

} // namespace

void buildWindowLayout(QWidget& window, Form1Controls& f)
{
    window.setFont(verdana(13));
    buildPages(window, f);
    buildBottomPanel(window, f);
    f.PG->setFocus();
}
