#pragma once
// The cell a play-test puts the figure on: the cell under the pointer while
// it is over the canvas, else the cell last painted or clicked, else the
// start cell 0.
#include <optional>

namespace mapsmith {

class StartCell {
public:
    // The pointer is over this cell of the canvas, or (none) off the canvas.
    void pointerAt(std::optional<int> cell) { m_pointer = valid(cell) ? cell : std::nullopt; }
    // A cell was painted, clicked or picked.
    void touched(int cell)
    {
        if (valid(cell))
            m_touched = cell;
    }

    int cell() const { return m_pointer.value_or(m_touched.value_or(0)); }

private:
    static bool valid(std::optional<int> cell);

    std::optional<int> m_pointer;
    std::optional<int> m_touched;
};

} // namespace mapsmith
