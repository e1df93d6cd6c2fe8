#pragma once

#include <QPixmap>

// The pictures at the left of the new-project wizard's pages, 150 x 185 pixels,
// all drawn in the same plain style.
enum WizardPictureId
{
  IDB_WIZARD_FORMAT = 128,  // message format
  IDB_WIZARD_LIST = 129,    // list source
  IDB_WIZARD_FINISH = 130,  // finish
  IDB_WIZARD_FIELD = 131,   // e-mail field
};

QPixmap WizardPicture(int bitmapId);
