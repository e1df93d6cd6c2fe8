#pragma once

#include <QLabel>

// A one-line caption that names a file: it shows as much of the path as its width
// allows, shortened in the middle, and the whole path as its tool tip.
class CPathCaption : public QLabel
{
  Q_OBJECT

public:
  explicit CPathCaption(QWidget* pParent = nullptr);

  void SetPath(const QString& path);
  const QString& GetPath() const { return m_Path; }
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* pEvent) override;

private:
  void ShowPath();

  QString m_Path;
};
