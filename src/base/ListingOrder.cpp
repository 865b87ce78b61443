#include "ListingOrder.h"

QString listingKey(const QString& name)
{
    return name.toCaseFolded();
}

bool listedBefore(const QString& a, const QString& b)
{
    const int byKey = listingKey(a).compare(listingKey(b));
    return byKey != 0 ? byKey < 0 : a < b;
}
