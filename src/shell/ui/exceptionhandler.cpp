#include "shell/ui/exceptionhandler.h"

#include "base/money.h"
#include "store/abort.h"
#include "store/database.h"
#include "store/prompter.h"
#include "store/refusedvalue.h"

void HandleException(Prompter &prompter, std::exception_ptr error)
{
    QString head;
    QString what;
    try {
        std::rethrow_exception(error);
    } catch (const AbortOperation &) {
        return;
    } catch (const RefusedValue &e) {
        prompter.show(e.message());
        return;
    } catch (const MoneyOverflow &) {
        prompter.show(Message::byKey(u"AmountTooLarge", Message::Kind::Warning));
        return;
    } catch (const DbError &e) {
        what = QString::fromStdString(e.what());
        switch (e.kind()) {
        case DbError::Kind::DuplicateKey: head = prompter.text(QStringLiteral("KeyViolation")); break;
        case DbError::Kind::Locked: head = prompter.text(QStringLiteral("TableLocked")); break; // SQLite locks the whole file
        default: head = prompter.text(QStringLiteral("OtherDBError")); break;
        }
    } catch (const std::exception &e) {
        what = QString::fromStdString(e.what());
        head = prompter.text(QStringLiteral("SystemError"));
    } catch (...) {
        head = prompter.text(QStringLiteral("SystemError"));
    }
    prompter.show(Message::plain(head + what, Message::Kind::Error));
}
