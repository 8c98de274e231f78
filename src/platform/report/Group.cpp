/*
 * Builds a group with two bands named after it: "Customer" gets "CustomerHeader" and
 * "CustomerFooter". The constructor used decides whether the break key comes from a field or a
 * function.
 */
#include "Group.h"

namespace korva::report {

Group::Group(const QString &name, const QString &fieldName)
    : m_name(name), m_fieldName(fieldName), m_header(BandKind::GroupHeader, name + QStringLiteral("Header")),
      m_footer(BandKind::GroupFooter, name + QStringLiteral("Footer"))
{
}

Group::Group(const QString &name, KeyFunction key)
    : m_name(name), m_key(std::move(key)), m_header(BandKind::GroupHeader, name + QStringLiteral("Header")),
      m_footer(BandKind::GroupFooter, name + QStringLiteral("Footer"))
{
}

} // namespace korva::report
