#pragma once
// What the header, the containers and the models of one design share: the design lock
// and the free list of the temporary companion.
#include <memory>

#include "design_lock.h"
#include "tmp_free_list.h"

namespace veyra::models {

class DesignShare : public std::enable_shared_from_this<DesignShare> {
 public:
  DesignLock lock;
  TmpFreeList freeList;
};

}  // namespace veyra::models
