#include "receivables/ui/tfmglarapdialogs.h"

#include "books/openitemrules.h"

TfmGlArApDialogs::TfmGlArApDialogs(ShellServices services, QWidget *window)
    : m_arDr(new TfmGlArDr(services, window)), m_arCr(new TfmGlArCr(services, window)),
      m_apCr(new TfmGlApCr(services, window)), m_apDr(new TfmGlApDr(services, window))
{
}

bool TfmGlArApDialogs::show(LineRole role)
{
    switch (role) {
    case LineRole::CustomerInvoice: return m_arDr->showForLine();
    case LineRole::CustomerPayment: return m_arCr->showForLine();
    case LineRole::VendorInvoice: return m_apCr->showForLine();
    case LineRole::VendorPayment: return m_apDr->showForLine();
    case LineRole::None: break;
    }
    return true;
}
