// Customer and vendor listings, read from client.DB and vendor.DB.
#include "reports/partylists.h"

#include "base/languagefile.h"
#include "reports/partychoices.h"
#include "reports/reportcriteria.h"
#include "reports/reportsources.h"
#include "store/database.h"

namespace {

// Where the right-hand fields of an information block start.
constexpr double RightHalf = 0.6;

struct Party {
    QString table;    // "client" or "vendor"
    QString codeField; // "ClientCode" or "VendorCode"
};

const Party customers{QStringLiteral("client"), QStringLiteral("ClientCode")};
const Party vendors{QStringLiteral("vendor"), QStringLiteral("VendorCode")};

// The parties of the range in code order, one detail row each with the model's columns read
// from the fields of the same names.
ReportGroup partyRows(Database &db, const ReportModel &m, const Party &party, const CodeRange &range)
{
    QStringList fields;
    for (const ReportColumn &c : m.columns)
        fields << QLatin1Char('"') + c.name + QLatin1Char('"');
    QVariantList params;
    const QString sql = QStringLiteral(R"(SELECT %1 FROM "%2" WHERE %3 ORDER BY "%4")")
                            .arg(fields.join(QStringLiteral(", ")), party.table,
                                 range.condition(QLatin1Char('"') + party.codeField + QLatin1Char('"'), params),
                                 party.codeField);
    ReportGroup group;
    SqlResult r = db.exec(sql, params);
    while (r.next()) {
        ReportLine line = m.newLine();
        for (int c = 0; c < m.columns.size(); ++c)
            line.cells[c] = r.value(c).toString();
        group.rows << line;
    }
    return group;
}

ReportColumn column(const char *field, const char16_t *captionKey)
{
    return textColumn(QString::fromLatin1(field), QString::fromUtf16(captionKey));
}

FormField field(const char16_t *labelKey, const char *column, double at = 0)
{
    return {Caption{labelKey ? QString::fromUtf16(labelKey) : QString()}, QString::fromLatin1(column), at};
}

// A name in line with the address and contacts under it, and so under the caption "Customer Name".
FormField nameField(const char *column)
{
    return {{}, QString::fromLatin1(column), 0, true};
}

// The address and contact lines both information lists print under the name.
QVector<FormLine> addressAndContacts(bool withCustomerFields)
{
    auto right = [withCustomerFields](const char16_t *label, const char *column) {
        return withCustomerFields ? FormLine{field(label, column, RightHalf)} : FormLine{};
    };
    return {FormLine{field(u"Report.Address", "EAdd1")} + right(u"Report.Class", "Class"),
            FormLine{field(nullptr, "EAdd2")} + right(u"Report.Salesman", "Salesman"),
            FormLine{field(nullptr, "EAdd3")} + right(u"Report.ShipTo", "ShipTo"),
            {field(u"Report.ContactPerson", "Contact1"), field(u"Report.DirectLine", "DirectLine", RightHalf)},
            {field(u"Report.TelephoneNo", "Tel1"), field(u"Report.FaxNo", "Fax1", RightHalf)},
            {field(u"Report.EMail", "EMail"), field(u"Report.WebSite", "URL", RightHalf)}};
}

QVector<ReportColumn> contactColumns()
{
    return {column("EAdd1", u"TfmClient.EAdd1"),         column("EAdd2", u"TfmClient.EAdd2"),
            column("EAdd3", u"TfmClient.EAdd3"),         column("Contact1", u"TfmParty.Contact1"),
            column("DirectLine", u"TfmParty.DirectLine"), column("Tel1", u"TfmClient.Tel1"),
            column("Fax1", u"TfmParty.Fax1"),             column("EMail", u"TfmParty.EMail"),
            column("URL", u"TfmParty.URL")};
}

ReportModel informationList(Database &db, const Party &party, const CodeRange &range)
{
    const bool isCustomer = &party == &customers;
    ReportModel m;
    m.name = isCustomer ? QStringLiteral("customer-list") : QStringLiteral("vendor-list");
    m.templateName = isCustomer ? QStringLiteral("CInfo") : QStringLiteral("VendorInfo");
    m.title = {isCustomer ? uiKey(u"TDlgClientInformation.Title") : uiKey(u"TDlgVendorInfo.Title")};
    m.company = companyHeading(db).name;
    m.fields << HeaderField{{uiKey(u"Report.PrintRange")}, partyRangeText(db, isCustomer ? PayeeKind::Customer : PayeeKind::Vendor, range)};
    m.columns = {isCustomer ? column("ClientCode", u"TfmClient.ClientCode") : column("VendorCode", u"TfmVendor.VendorCode"),
                 column("EName", isCustomer ? u"TfmClient.EName" : u"Report.VendorName")};
    m.form = {{field(nullptr, isCustomer ? "ClientCode" : "VendorCode"), nameField("EName")}};
    if (isCustomer) {
        m.columns << column("CurCode", u"TfmParty.CurCode") << column("CName", u"Report.ChineseName")
                  << column("Class", u"TfmParty.Class") << column("Salesman", u"TfmParty.Salesman")
                  << column("ShipTo", u"TfmParty.ShipTo");
        m.form.front() << field(u"Report.Currency", "CurCode", RightHalf);
        m.form << FormLine{nameField("CName")};
    }
    m.columns << contactColumns();
    m.form << addressAndContacts(isCustomer);
    m.groups << partyRows(db, m, party, range);
    return m;
}

} // namespace

ReportModel customerInformationList(Database &db, const PartyListCriteria &criteria)
{
    return informationList(db, customers, CodeRange::normalised(criteria.from, criteria.to));
}

ReportModel vendorInformationList(Database &db, const PartyListCriteria &criteria)
{
    return informationList(db, vendors, CodeRange::normalised(criteria.from, criteria.to));
}

ReportModel customerMailingLabels(Database &db, const PartyListCriteria &criteria)
{
    ReportModel m;
    m.name = QStringLiteral("customer-labels");
    m.templateName = QStringLiteral("CLabel");
    m.title = {uiKey(u"TDlgClientLabel.Title")};
    m.company = companyHeading(db).name;
    m.columns = {column("ClientCode", u"TfmClient.ClientCode"), column("EName", u"TfmClient.EName"),
                 column("EAdd1", u"TfmClient.EAdd1"),           column("EAdd2", u"TfmClient.EAdd2"),
                 column("EAdd3", u"TfmClient.EAdd3"),           column("Contact1", u"TfmParty.Contact1")};
    m.form = {{field(nullptr, "EName")}, {field(nullptr, "EAdd1")}, {field(nullptr, "EAdd2")},
              {field(nullptr, "EAdd3")}, {field(u"Report.Attn", "Contact1")}};
    m.groups << partyRows(db, m, customers, CodeRange::normalised(criteria.from, criteria.to));
    return m;
}
