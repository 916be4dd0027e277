#pragma once
// A copy of the window's records for a flight of its own: the same texts,
// captions, visibility and geometry, with none of the original's listeners
// or handlers. The target keeps its own wiring, so pressing its buttons runs
// its own cockpit's handlers.

struct MainForm;

// Every record of `from` into the record of the same name in `to`.
void copyRecords(const MainForm& from, MainForm& to);
