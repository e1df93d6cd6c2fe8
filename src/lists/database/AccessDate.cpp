/*
 * Turns an OLE date into a CDateTime and marks it dateless when it falls on day zero.
 */
#include "lists/database/AccessDate.h"

CDateTime AccessDateTime(double oleDate)
{
  CDateTime value = CDateTime::FromOleDate(oleDate);
  const CDateTime dayZero;
  value.m_bHasDate =
      value.m_Year != dayZero.m_Year || value.m_Month != dayZero.m_Month || value.m_Day != dayZero.m_Day;
  return value;
}
