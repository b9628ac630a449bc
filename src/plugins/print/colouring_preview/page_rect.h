#pragma once
// The place of a print object on the page: edges in millimetres (x to the right, y down) and
// the printer's resolution in dots per inch, read and written in printer dots. In dots the
// right and bottom edges are the last column and row covered (inclusive); every conversion
// rounds by adding 0.5 and truncating.
namespace veyra::print::colouring_preview {

class CPageRect {
 public:
  virtual ~CPageRect() = default;

  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  double ResX = 0, ResY = 0;

  int GetLeftPx() const { return dots(Left, ResX); }
  int GetTopPx() const { return dots(Top, ResY); }
  int GetRightPx() const { return dots(Right, ResX); }
  int GetBottomPx() const { return dots(Bottom, ResY); }
  int GetWidthPx() const { return extent(GetLeftPx(), GetRightPx()); }
  int GetHeightPx() const { return extent(GetTopPx(), GetBottomPx()); }
  // Both ends inclusive.
  bool Contains(int x, int y) const;

  void SetLeftPx(int px) { Left = px / ResX * 25.4; }
  void SetTopPx(int px) { Top = px / ResY * 25.4; }
  void SetRightPx(int px) { Right = px / ResX * 25.4; }
  void SetBottomPx(int px) { Bottom = px / ResY * 25.4; }
  void SetResX(double dpi) { ResX = dpi; }
  void SetResY(double dpi) { ResY = dpi; }
  double GetResX() const { return ResX; }
  double GetResY() const { return ResY; }

  // Moves keep the extent in millimetres.
  void MoveLeftTo(double mm);
  void MoveTopTo(double mm);
  void MoveRightTo(double mm);
  void MoveBottomTo(double mm);

 private:
  // Truncated into the int range (a layout file may hold any double); not a number is 0.
  static int dots(double mm, double dpi);
  // last - first + 1, within the int range.
  static int extent(int first, int last);
  static constexpr double kInchPerMm = 0.03937007874015748;
};

}  // namespace veyra::print::colouring_preview
