#pragma once
// What a group tree needs of the vector list that holds its objects.
#include <QString>
#include <cstdint>

namespace veyra::vectorlist {

class GroupTreeOwner {
 public:
  // Moves one object so that it ends at `to` (the ones in between shift by one).
  virtual void moveObject(std::uint32_t from, std::uint32_t to) = 0;
  // Takes the object at the index out of the list and ends it; the tree is not adapted.
  virtual void destroyObjectAt(std::uint32_t index) = 0;
  virtual void markModified() = 0;
  virtual void informGroupingChanged(std::uint32_t index) = 0;
  virtual QString designPath() = 0;
  virtual QString defaultGroupName() = 0;
  // Tells the user that empty sub-group lists were found and released.
  virtual void tellSubGroupsRepaired() = 0;

 protected:
  ~GroupTreeOwner() = default;
};

}  // namespace veyra::vectorlist
