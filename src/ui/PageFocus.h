#pragma once

class QWidget;

// The keyboard focus goes to the page's first control in tab order, or to the page
// itself while it has none.
void GivePageFocus(QWidget& page);
