// A tiny set of definitions shaped like the ledger's (accounts, balance rows, voucher head and
// lines, a journal) for dataset tests that should not depend on the shipped catalogue.
#pragma once

inline const char *const miniLedgerDefinitions = R"(
table acct.db
  field Code    String(15) required
  field Name    String(40)
  field Type    String(2)
  field Bank    Logical default=False
  field Balance Money delta
  key Code
  index ByType Type, Code
table bal.db
  field Code       String(15) required
  field Period     String(2) required
  field CurrentBal Money delta
  key Code, Period
table head.db
  field No   String(10) required
  field Memo String(40)
  key No
table line.db
  field No      String(10) required
  field Item    Integer required
  field Code    String(15)
  field Amount  Money
  key No, Item
table jnl.db
  field JnlNo  AutoInc
  field Code   String(15)
  field Amount Money
  key JnlNo
)";
