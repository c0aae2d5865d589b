#pragma once

#include "store/SettingsRow.h"

#include <QStringList>

namespace db {
class Query;
}

namespace store {

// Reads the settings row anew from the database now connected: the query is
// closed and opened again, and stays open. Its first row is the settings record.
SettingsRow readSettingsRow(db::Query& settings);

// The names of the payment methods of table formas, in the order their flags
// are stored. The query stays open.
QStringList readPaymentMethods(db::Query& query);

} // namespace store
