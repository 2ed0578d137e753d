#pragma once
// TreeView: a view whose window is a tree control (declared with ListView
// in listview.h, which this names for readers looking for it).
#include <kelnui/listview.h>
