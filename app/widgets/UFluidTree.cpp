/*
 * Fills and searches the fluid tree. Named categories become top-level nodes with their fluids as
 * children, and each fluid node carries its catalogue index under entryRole, so a selected node
 * leads back to the catalogue.
 */
#include "app/widgets/UFluidTree.h"

#include <QTreeWidget>

#include "app/engine/UFluidLists.h"
#include "controls/vlkQtText.h"

namespace quelvor {

void FillFluidTree(QTreeWidget& tree, const TFluidsList& registry, int entryRole) {
  tree.clear();
  for (const TFluidCategory& category : FluidTree(registry)) {
    // A category with no name gets no node; its fluids go to the top level.
    QTreeWidgetItem* root = category.Name.empty() ? nullptr : new QTreeWidgetItem(&tree, {ToQString(category.Name)});
    for (const TFluidListItem& fluid : category.Fluids) {
      auto* node = root != nullptr ? new QTreeWidgetItem(root, {ToQString(fluid.Text)})
                                   : new QTreeWidgetItem(&tree, {ToQString(fluid.Text)});
      node->setData(0, entryRole, fluid.Info->Index);
    }
  }
}

QTreeWidgetItem* FindFluidNode(const QTreeWidget& tree, const QString& tradeName, int entryRole) {
  for (QTreeWidgetItem* node : tree.findItems(tradeName, Qt::MatchExactly | Qt::MatchRecursive))
    if (node->data(0, entryRole).isValid()) return node;
  return nullptr;
}

}  // namespace quelvor
