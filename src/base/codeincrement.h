// The next document number or code: the digits of a code, read as one number, plus one, written
// back into the digit positions with leading zeros kept and every other character in place.
// Every numbering series and every code proposal (vouchers, invoices, accounts) goes through it.
#pragma once

#include <QString>
#include <QStringView>

// "GV00001" -> "GV00002", "INV-0099" -> "INV-0100", "19-99" -> "20-00". When the digits carry out
// of their positions ("A9999", or a code without digits like "ABC"), a "1" goes in front of the
// whole code, but only while the digit run stays within maxLength; otherwise the carry is lost
// and the digits wrap to zeros. With advance false the code comes back as it is.
[[nodiscard]] QString incrementCode(QStringView code, int maxLength, bool advance = true);
