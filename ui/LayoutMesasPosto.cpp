/*
 * Fills the "Comandas / Mesas" and "Posto" pages with radio groups, group boxes and labelled
 * edits, storing each control in the shared Form1Controls. Each page ends with its tab order,
 * which must come after every control it lists has been created.
 */
#include "ui/Form1Controls.h"
#include "ui/LayoutKit.h"
#include "ui/LayoutPages.h"

using namespace layout;

void buildMesasPage(Form1Controls& f)
{
    QWidget* page = f.sTabSheet4;

    f.rg_touch_mesa = radioGroup(page, QStringLiteral("rg_touch_mesa"),
                                 QStringLiteral("Habilitar Touch Mesa"), {0, 3, 183, 53});
    // The touch option starts disabled, so its Yes/No cannot be changed as built.
    f.rg_touch_mesa->setEnabled(false);
    f.rg_imp_coz = radioGroup(page, QStringLiteral("rg_imp_coz"), QStringLiteral("Impressora Cozinha"),
                              {0, 62, 183, 53});

    f.grp_imp_coz =
        groupBox(page, QStringLiteral("grp_imp_coz"), QStringLiteral("Impresssora"), {-2, 121, 185, 88});
    // The label and the edit sit inside the group box, so their positions are relative to it, not
    // to the page.
    f.edtImpCozinhaPort = labelledEdit(f.grp_imp_coz, QStringLiteral("edtImpCozinhaPort"),
                                       QStringLiteral("Caminho Impressora"), 13, 21, {3, 45, 179, 26});

    f.gp_qt_mesa =
        groupBox(page, QStringLiteral("gp_qt_mesa"), QStringLiteral("Qt de Mesas"), {-2, 215, 185, 74});
    f.edit_qt_mesa =
        edit(f.gp_qt_mesa, QStringLiteral("edit_qt_mesa"), {3, 29, 179, 26}, QStringLiteral("Qt de Mesas"));
    // The table count starts at "1".
    f.edit_qt_mesa->setText(QStringLiteral("1"));

    tabOrder({f.rg_touch_mesa, f.rg_imp_coz, f.edtImpCozinhaPort, f.edit_qt_mesa});
}

void buildPostoPage(Form1Controls& f)
{
    QWidget* page = f.sTabSheet5;

    f.rg_placa =
        radioGroup(page, QStringLiteral("rg_placa"), QStringLiteral("Solicitar Placa"), {8, 11, 183, 53});
    f.grp9 = groupBox(page, QStringLiteral("grp9"), QStringLiteral("Caminho Para BD Automação"),
                      {197, 11, 284, 53});
    // The edit sits to the right of its "Servidor" label, roughly level with it, inside the group
    // box.
    f.edit_host_posto = labelledEdit(f.grp9, QStringLiteral("edit_host_posto"), QStringLiteral("Servidor"), 8,
                                     24, {88, 21, 177, 26});
    f.rg_enc =
        radioGroup(page, QStringLiteral("rg_enc"), QStringLiteral("Imprimir Encerrantes"), {9, 70, 183, 53});

    tabOrder({f.rg_placa, f.edit_host_posto, f.rg_enc});
}
