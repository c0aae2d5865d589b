#include "ui/WindowLayout.h"

#include "app/UPrincipal.h"

#include "platform/app/Application.h"

#include <QFont>

namespace {

void buildBottomPanel(TForm1& f)
{
    f.Panel2 = new QFrame(&f);
    f.Panel2->setObjectName(QStringLiteral("Panel2"));
    f.Panel2->setGeometry(0, 579, 994, 49);
    f.Panel2->setFrameShape(QFrame::Panel);
    f.Panel2->setFrameShadow(QFrame::Sunken);
    f.Panel2->setAutoFillBackground(true);
    QPalette palette = f.Panel2->palette();
    palette.setColor(QPalette::Window, QColor(243, 249, 254));
    f.Panel2->setPalette(palette);

    f.BtnOk1 = new QPushButton(QStringLiteral("&Salvar"), f.Panel2);
    f.BtnOk1->setObjectName(QStringLiteral("BtnOk1"));
    f.BtnOk1->setGeometry(793, 1, 100, 47);
    f.BtnCanelar1 = new QPushButton(QStringLiteral("&Cancelar"), f.Panel2);
    f.BtnCanelar1->setObjectName(QStringLiteral("BtnCanelar1"));
    f.BtnCanelar1->setGeometry(893, 1, 100, 47);
    f.rg_modo_conexao = new TRadioGroup(f.Panel2);
    f.rg_modo_conexao->setObjectName(QStringLiteral("rg_modo_conexao"));
    f.rg_modo_conexao->setTitle(QStringLiteral("Modo de Conexão"));
    f.rg_modo_conexao->setItems({QStringLiteral("Mysql/MSSQL"), QStringLiteral("Firebird")});
    f.rg_modo_conexao->setColumns(2);
    f.rg_modo_conexao->setItemIndex(0);
    f.rg_modo_conexao->setGeometry(13, 6, 265, 39);

    for (QPushButton* button : {f.BtnOk1, f.BtnCanelar1}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void buildPages(TForm1& f)
{
    f.PG = new TPageControl(&f);
    f.PG->setObjectName(QStringLiteral("PG"));
    f.PG->setGeometry(0, 0, 994, 579);
    QFont pageFont(QStringLiteral("Verdana"));
    pageFont.setPixelSize(15);
    f.PG->setFont(pageFont);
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
        *page.page = new QWidget;
        (*page.page)->setObjectName(QString::fromLatin1(page.name));
        f.PG->addTab(*page.page, page.caption);
    }
    f.PG->setCurrentIndex(5);
}

void bindHandlers(TForm1& f)
{
    auto guarded = [&f](void (TForm1::*handler)()) {
        return [&f, handler] { pdv::Application::guard([&] { (f.*handler)(); }); };
    };
    QObject::connect(f.BtnOk1, &QPushButton::clicked, &f, guarded(&TForm1::BtnOk1Click));
    QObject::connect(f.BtnCanelar1, &QPushButton::clicked, &f, guarded(&TForm1::BtnCanelar1Click));
    f.rg_modo_conexao->onClick = [&f] { f.rg_modo_conexaoClick(); };
}

} // namespace

void buildWindowLayout(TForm1& f)
{
    QFont windowFont(QStringLiteral("Verdana"));
    windowFont.setPixelSize(13);
    f.setFont(windowFont);
    buildPages(f);
    buildBottomPanel(f);
    bindHandlers(f);
    f.PG->setFocus();
}
