#include "toolkit/record_copy.h"

#include "toolkit/main_form.h"

#include <cassert>

void copyRecords(const MainForm& from, MainForm& to) {
    // Both forms are laid out by the same constructor, so their records come
    // in the same order.
    const std::vector<tk::Item*> source = from.all();
    const std::vector<tk::Item*> target = to.all();
    assert(source.size() == target.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        assert(source[i]->name() == target[i]->name());
        target[i]->takeStateOf(*source[i]);
    }
}
