/// The rows of a list window, made from one template and kept for the life of the window: a row taken for a fill is
/// reused from the pool when one is free, and every row goes back to the pool when the window closes.
#pragma once

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "ui/widgets/scroll_list_view.h"

#include <vector>

namespace sitework {

template <class Row>
class RowPool {
public:
    /// A free row, or a new copy of `prefab` beside it, set up once; it is added to the end of `list` and shown.
    Row& Take(const Row& prefab, ScrollListView& list) {
        return Take(prefab, list, [](Row&) {});
    }

    /// The same, with `prepare` run on the row before it is added and shown.
    template <class Prepare>
    Row& Take(const Row& prefab, ScrollListView& list, Prepare&& prepare) {
        Ref<Row> row;
        if (!pooledRows.empty()) {
            row = pooledRows.back();
            pooledRows.pop_back();
        } else {
            const Ref<GameObject> copy =
                Instantiate(Ref<GameObject>(&prefab.GetGameObject()), prefab.GetTransform().Parent());
            row = copy->template GetComponent<Row>();
            row->Init();
            ++made;
        }
        prepare(*row);
        list.AddItem(row->GetGameObject().template GetComponent<RectTransform>(), true);
        row->GetGameObject().SetActive(true);
        activeRows.push_back(row);
        return *row;
    }

    /// Every row back into the pool, hidden, and the list emptied without destroying them.
    void ReturnAll(ScrollListView& list) {
        while (!activeRows.empty()) {
            const Ref<Row> row = activeRows.back();
            activeRows.pop_back();
            if (row) {
                row->GetGameObject().SetActive(false);
                pooledRows.push_back(row);
            }
        }
        list.Clear(false);
    }

    const std::vector<Ref<Row>>& Active() const { return activeRows; }
    std::size_t Pooled() const { return pooledRows.size(); }
    /// How many rows were ever made from the template.
    std::size_t Made() const { return made; }

private:
    std::vector<Ref<Row>> pooledRows;
    std::vector<Ref<Row>> activeRows;
    std::size_t made = 0;
};

} // namespace sitework
