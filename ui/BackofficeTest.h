#pragma once

#include "backoffice/BackofficeAccount.h"

#include <QString>

namespace db {
class Connection;
}
namespace pdv {
class Dialogs;
}

namespace backoffice {

// Connects `conTeste` to the back-office MySQL database named by the texts as
// typed (spaces kept, an empty text passed as empty) and tells the technician
// how it went. Success leaves the connection open; any error is shown as
// "Erro na Conexão :" followed by the client's own text, leaves the connection
// closed and goes no further.
void testConnection(db::Connection& conTeste, const QString& server, const QString& database,
                    pdv::Dialogs& dialogs);

} // namespace backoffice
