/*
 * Runs the technician's connection test and reports the outcome through the dialogs. Every kind of
 * exception is turned into failure text, so the test itself never throws.
 */
#include "ui/BackofficeTest.h"

#include "core/Error.h"
#include "platform/app/Dialogs.h"
#include "platform/app/WaitCursor.h"
#include "platform/db/Connection.h"

namespace backoffice {

void testConnection(db::Connection& conTeste, const QString& server, const QString& database,
                    pdv::Dialogs& dialogs)
{
    QString failure;
    bool connected = false;
    try {
        WaitCursor waiting; // only while the client works, not under the message box
        openBackoffice(conTeste, server, database);
        connected = true;
    } catch (const pdv::Error& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("Erro desconhecido");
    }
    // Messages are shown only after the try block ends. On failure, conTeste is closed before its
    // message box opens.
    if (connected) {
        dialogs.showInformation(QStringLiteral("Conectado com sucesso!"));
        return;
    }
    conTeste.close();
    dialogs.showPlain(QStringLiteral("Erro na Conexão :") + failure);
}

} // namespace backoffice
