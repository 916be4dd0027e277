#pragma once
// The window for assistive tools. Labels and readouts are not widgets but
// records that their container draws; these interfaces put them into the
// accessibility tree as static text, in the order the layout lists them,
// next to the container's real widgets.

// Registers the interfaces of containers and their labels; once is enough.
void installAccessibleItems();
