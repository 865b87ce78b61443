#pragma once

#include <QSortFilterProxyModel>

// Lets an application chooser list only what can be chosen as an application: folders to go
// through, desktop entries and executable files.
class ApplicationFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
