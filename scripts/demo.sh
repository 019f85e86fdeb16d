#!/usr/bin/env bash
# A demo company made through tamrik-cli, one step at a time, each showing what it left in the
# books. `make run` calls it when there is no display.
#
#   scripts/demo.sh [BUILD] [FOLDER]     defaults: build, $TMPDIR/tamrik-demo
#
# The folder is made afresh on every run; a folder this script did not make is never removed.
# A later step is a function below, added to STEPS.
set -euo pipefail

BUILD=${1:-build}
DATA=${2:-${TMPDIR:-/tmp}/tamrik-demo}
CLI="$BUILD/bin/tamrik-cli"
MARK="$DATA/.tamrik-demo"
TODAY=2026-04-30

# The demo logs on as the first user of new books.
export TAMRIK_USER=SUPERVISOR TAMRIK_PASSWORD=QUINTELA

cli() { "$CLI" --data "$DATA" --today "$TODAY" "$@"; }
say() { printf '\n== %s\n' "$*"; }
run() { printf '$ tamrik-cli %s\n' "$*"; cli "$@"; }

step_books() {
  say "New books with an accounting year of twelve monthly periods from 1 April 2026"
  run init --start-date 2026-04-01 --periods 12 | grep -v '  0$'
  echo "(tables without rows left out)"
}

step_users() {
  say "Users: the supervisor adds a clerk who may read and enter transfer vouchers (one batch)"
  printf '%s\n' \
    '{"op":"user.add","id":"clerk","password":"clerk1"}' \
    '{"op":"right.grant","user":"clerk","fid":10000,"rights":["read","new"]}' \
    '{"op":"right.grant","user":"clerk","fid":33000,"rights":["read"]}' | cli batch
  run user list
  say "The clerk's rights (R read, N new, E edit, D delete, A approve)"
  run right list CLERK | grep -v -- ' ----- '
  say "The clerk may not look after users"
  "$CLI" --data "$DATA" --user clerk --password clerk1 user list || echo "(exit code $?)"
}

step_company() {
  say "The company, its home currency and the default chart of accounts with its control accounts"
  run init --company "Harbour Trading Ltd" --currency HKD --default-chart | grep -v '  0$' | grep -v '^  '
  run control show | head -8
  echo "(first control accounts)"
}

step_accounts() {
  say "Opening balances of two bank accounts and the share capital (one batch); 1010 is taken, so it gets the next free code"
  printf '%s\n' \
    '{"op":"account.add","code":"1012","name":"Bank - DBS Current Account","type":"15","bank":true,"opening":"250000.00"}' \
    '{"op":"account.add","code":"1010","name":"Bank - Citibank Savings","type":"15","bank":true,"opening":"48000.00"}' \
    '{"op":"account.edit","code":"3000","opening":"-298000.00"}' | cli batch
  say "A balance keeps an account from being deleted"
  run account delete 1012 || echo "(exit code $?)"
  say "The new accounts, and the bank account's balance rows"
  run account list | grep -E '^(1010|1011|1012|3000) '
  run dump ACBal --where AccountCode=1012 --where Period=00
  say "Period 01 locked, and the next transfer voucher number"
  run period lock 01
  run period list | head -3
  run counter set GLVoucherNo GV02601
  run counter show GLVoucherNo
}

step_vouchers() {
  say "A month later: May's rent, a day's takings and two bills paid from the DBS account (one batch), and a voucher that does not balance"
  printf '%s\n' \
    '{"op":"voucher.add","kind":"transfer","date":"2026-05-05","memo":"May rent","lines":[{"account":"8100","dr":"18000.00","remark":"Rent May 2026"},{"account":"1012","cr":"18000.00"}]}' \
    '{"op":"voucher.add","kind":"income","date":"2026-05-08","account":"1012","amount":"36500.00","cheque":"DBS 004512","lines":[{"account":"4000","amount":"30000.00","remark":"Cash sales"},{"account":"4500","amount":"6500.00","remark":"Commission"}]}' \
    '{"op":"voucher.add","kind":"expense","date":"2026-05-20","account":"1012","amount":"2380.00","cheque":"000118","lines":[{"account":"8120","amount":"1280.00","remark":"CLP May"},{"account":"8130","amount":"1100.00","remark":"PCCW May"}]}' \
    '{"op":"voucher.add","kind":"transfer","date":"2026-05-21","lines":[{"account":"8240","dr":"50.00"},{"account":"1000","cr":"5.00"}]}' \
    | "$CLI" --data "$DATA" --today 2026-05-31 batch || echo "(exit code $?: the last voucher was refused and stored nothing)"
  say "The vouchers, one of them in full, and what they moved"
  run voucher list --kind transfer
  run voucher list --kind income
  run voucher show --kind expense EV00001
  run account list | grep -E '^(1012|4000|4500|8100|8120|8130) '
}

step_parties() {
  say "Customers and vendors with their unpaid invoices from before 1 April (one batch); one invoice in US dollars at 7.8"
  printf '%s\n' \
    '{"op":"currency.add","code":"USD","name":"US Dollars","rate":"7.8"}' \
    '{"op":"customer.add","name":"Kowloon Traders","terms":"30","tel":"2345 6789","opening_invoices":[{"invoice":"OB-1001","date":"2026-03-02","due":"2026-04-01","currency":"USD","amount":"1200.00","paid":"200.00"},{"invoice":"OB-1002","date":"2026-03-20","amount":"8650.00"}]}' \
    '{"op":"customer.add","name":"Tsim Sha Tsui Stores","contact":"Ms Wong","opening_invoices":[{"invoice":"OB-1003","date":"2026-03-28","due":"2026-04-27","amount":"4300.00"}]}' \
    '{"op":"vendor.add","name":"Shenzhen Parts Co.","opening_invoices":[{"invoice":"SP-5521","date":"2026-03-15","due":"2026-04-14","amount":"15800.00"}]}' \
    '{"op":"vendor.add","name":"Pearl River Packaging","terms":"60"}' | cli batch >/dev/null
  run customer list
  run vendor list
  run customer show A0001
  say "A customer who still owes cannot be deleted"
  run customer delete A0002 || echo "(exit code $?)"
}

step_receivables() {
  say "On credit: a sale to Kowloon Traders and a bill from Pearl River on the control accounts, then a customer's payment and one to a supplier against their invoices (one batch)"
  printf '%s\n' \
    '{"op":"voucher.add","kind":"transfer","date":"2026-05-12","memo":"Sales on credit","lines":[{"account":"1500","dr":"12800.00","client":"A0001","due":"2026-06-11"},{"account":"4000","cr":"12800.00"}]}' \
    '{"op":"voucher.add","kind":"transfer","date":"2026-05-14","memo":"Packaging","lines":[{"account":"2000","cr":"3600.00","vendor":"A0002","invoice":"PR-0417","invoice_date":"2026-05-13"},{"account":"5010","dr":"3600.00"}]}' \
    '{"op":"voucher.add","kind":"transfer","date":"2026-05-25","memo":"Kowloon Traders pays OB-1002","lines":[{"account":"1012","dr":"8650.00"},{"account":"1500","cr":"8650.00","invoice":"OB-1002"}]}' \
    '{"op":"voucher.add","kind":"transfer","date":"2026-05-28","memo":"Shenzhen Parts, on account","lines":[{"account":"2000","dr":"5000.00","invoice":"SP-5521"},{"account":"1012","cr":"5000.00"}]}' \
    | cli batch >/dev/null
  say "What Kowloon Traders owes now, invoice by invoice"
  run customer show A0001
}

step_stock() {
  say "Goods on hand at the end of May: the closing stock value, which the profit and loss account takes off cost of sales"
  run closing-stock --period 02 --value 1200
}

step_reports() {
  say "May's trial balance and profit and loss account, and the trial balance as a PDF"
  run report trial-balance --period 02 --format txt
  run report profit-and-loss --period 02 --format txt
  run report trial-balance --period 02 --format pdf --out "$DATA/trial-balance.pdf" >/dev/null
  echo "PDF written: $DATA/trial-balance.pdf"
}

step_show() {
  say "What the books hold"
  run dump company
  run dump period --where Period=01
  run dump NUser
}

STEPS=(step_books step_users step_company step_accounts step_parties step_vouchers step_receivables step_stock step_reports step_show)

if [ ! -x "$CLI" ]; then
  echo "$CLI is not built; run: make build" >&2
  exit 1
fi
if [ -e "$DATA" ]; then
  if [ ! -e "$MARK" ]; then
    echo "$DATA exists and was not made by this demo; give another folder: scripts/demo.sh $BUILD FOLDER" >&2
    exit 1
  fi
  rm -rf "$DATA"
fi
mkdir -p "$DATA"
touch "$MARK"

for step in "${STEPS[@]}"; do
  "$step"
done
say "The demo books are in $DATA; try: $CLI --data $DATA --help"
