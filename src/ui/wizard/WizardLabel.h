#pragma once

class QLabel;
class QWidget;

// A text of a wizard page: wrapped to the page's width, never read as markup.
QLabel* WizardLabel(const char* text, QWidget* parent);
