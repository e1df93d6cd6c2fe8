#pragma once

#include <array>

#include <QIcon>
#include <QPixmap>

// The four pictures in front of a mailing-list row: nothing for a record that is
// not selected, an envelope for a selected one, and the envelope with a green tick
// or a red cross once a send to it succeeded or failed. Drawn here in one plain
// style, sharp at the screen's pixel ratio.
class CRowImages
{
public:
  enum
  {
    RI_NOT_SELECTED = 0,
    RI_SELECTED = 1,
    RI_SENT = 2,
    RI_FAILED = 3,
    RI_COUNT = 4,
  };
  static constexpr int WIDTH = 16;
  static constexpr int HEIGHT = 15;

  explicit CRowImages(qreal devicePixelRatio = 1.0);

  // The picture for a record's selection flag and last result (SendResult): any
  // result other than none or sent counts as failed.
  static int IndexFor(int selected, int result);
  const QPixmap& Image(int index) const { return m_Images[static_cast<std::size_t>(index)]; }
  // The picture as an icon that looks the same in a selected row: the table would
  // otherwise tint it with the selection colour and blur the tick and the cross.
  const QIcon& Icon(int index) const { return m_Icons[static_cast<std::size_t>(index)]; }

private:
  std::array<QPixmap, RI_COUNT> m_Images;
  std::array<QIcon, RI_COUNT> m_Icons;
};
