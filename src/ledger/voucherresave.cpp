#include "ledger/voucherresave.h"

#include "ledger/periods.h"
#include "books/masterdata.h"
#include "store/prompter.h"
#include "store/session.h"

namespace {

// Sets the re-posting flag for the whole run and puts it back however the run ends.
class Reposting {
public:
    explicit Reposting(Session &s) : m_s(s), m_was(s.reposting) { s.reposting = true; }
    ~Reposting() { m_s.reposting = m_was; }
    Reposting(const Reposting &) = delete;
    Reposting &operator=(const Reposting &) = delete;

private:
    Session &m_s;
    bool m_was;
};

// One voucher: into edit, its period again, every line re-posted, the header posted (written).
void resaveCurrent(MasterData &md, VoucherKind kind, const QString &period)
{
    Dataset &h = md.voucherHeader(kind);
    h.edit();
    try {
        h.setValue(u"Period", period);
        md.repostLines(kind);
        h.post();
    } catch (...) {
        if (h.state() == DatasetState::Edit)
            h.cancel(); // drops whatever the voucher had cached
        else
            md.discardVoucherUpdates(kind);
        throw;
    }
}

} // namespace

ResaveResult resaveAllVouchers(MasterData &md, VoucherKind kind, const ResaveProgress &progress)
{
    ResaveResult result;
    if (!md.prompter().confirm(Message::byKey(u"ReSave")))
        return result;
    result.outcome = ResaveResult::Outcome::Done;
    const VoucherLayout &layout = voucherLayout(kind);
    Dataset &h = md.voucherHeader(kind);
    const Reposting flag(md.session());
    const int total = h.recordCount();
    for (bool more = h.first(); more; more = h.next()) {
        const QString number = h.string(layout.numberField);
        if (progress)
            progress(result.resaved, total, number);
        // A locked period does not stop a re-save: the flag is set.
        const periods::Lookup found = periods::periodOfDate(md.database(), md.session(), h.date(layout.dateField));
        if (!found.errorKey.isEmpty()) {
            md.prompter().show(Message::byKey(found.errorKey, Message::Kind::Warning));
            result.outcome = ResaveResult::Outcome::Stopped;
            result.stoppedAt = number;
            return result;
        }
        resaveCurrent(md, kind, found.period);
        ++result.resaved;
    }
    if (progress)
        progress(result.resaved, total, {});
    return result;
}
