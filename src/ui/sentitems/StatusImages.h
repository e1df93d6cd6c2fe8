#pragma once

#include <QIcon>
#include <QSize>

// The row images of the Sent Items page: a green tick for a message that went out,
// a red cross for one that did not.
inline constexpr QSize STATUS_IMAGE_SIZE(16, 15);

QIcon SentImage();
QIcon NotSentImage();
