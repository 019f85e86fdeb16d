// The rules of the master and reference files that hold whichever window or command writes the
// record: the rights guard of each table before a record goes into insert or edit or is deleted,
// the record stamps, the defaults of a new record, the currency rate check and the question
// before a tax code goes. These datasets write straight through, so a posted record is committed
// and other workstations see it at once. Customers, vendors, employees and vendor classes have no
// guard here: their windows check the rights themselves.
#pragma once

class MasterData;

// Function IDs of the guarded tables.
namespace masterfunctions {
inline constexpr int CustomerClasses = 23150;
inline constexpr int Currencies = 24000;
inline constexpr int PaymentMethods = 25000;
inline constexpr int PaymentTerms = 26000;
inline constexpr int TaxCodes = 28000;
inline constexpr int ControlAccounts = 28200;
inline constexpr int Company = 29000;
} // namespace masterfunctions

// Hangs the rules on the data module's master-file datasets.
void hangMasterFileRules(MasterData &md);
