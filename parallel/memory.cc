#include "parallel/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace parallel {
namespace {

// A chunk's share of the budgets, whatever the number of threads.
constexpr size_t kSmallestBlock = size_t{16} << 10;
constexpr size_t kMostAnswers = size_t{1} << 20;
constexpr size_t kAlign = 64;
constexpr size_t kHugePage = size_t{2} << 20;
// Only a small mapping is worth whole huge pages (faulting in a page of
// 4 KiB costs about as much here as answering it); a large one (many
// threads) is touched only as far as it is used.
constexpr size_t kHugeUpTo = size_t{16} << 20;

size_t aligned(size_t n) {
  return (n + kAlign - 1) / kAlign * kAlign;
}

}  // namespace

Memory::Shape::Shape(unsigned n, size_t most_block, size_t answer_size)
    : threads(n),
      block(std::min(most_block, std::max(kSmallestBlock, kBlocksBudget / (2 * n + 2)))),
      chunks(2 * n + 2),
      // Room for the answers of a block in most programs, within the
      // budget.
      out_size(std::max(io::Output::kSize,
                        std::min(3 * block, std::min(kMostAnswers, kAnswersBudget / chunks)))),
      buffers(chunks + 2 * n + 1) {
  per_chunk = std::max<size_t>(1, out_size / std::max<size_t>(1, answer_size));
}

size_t Memory::Shape::hot_bytes() const {
  size_t buffer = io::Input::kSize + io::Input::kSlack;
  return chunks * aligned(out_size) + buffers * aligned(buffer);
}

Memory::~Memory() {
  release();
}

void Memory::release() {
  chunks_.clear();
  blocks_.clear();
  if (mapping_) munmap(mapping_, mapped_);
  mapping_ = nullptr;
  mapped_ = 0;
}

// The memory every thread touches again and again (the blocks, the first
// answers of each chunk) comes first, on huge pages where the kernel
// offers them: the first touch of each 4 KiB page costs about as much
// here as answering it. The second answers of each chunk, for the rare
// chunk answered again, come after, touched only as far as they are used.
bool Memory::reserve(const Shape& shape) {
  size_t hot = (shape.hot_bytes() + kHugePage - 1) / kHugePage * kHugePage;
  size_t size = hot + shape.chunks * aligned(shape.out_size);
  // A huge page more, to start the buffers on one.
  void* p =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  mapping_ = p;
  mapped_ = size + kHugePage;
  auto at = reinterpret_cast<uintptr_t>(p);
  next_ = reinterpret_cast<char*>((at + kHugePage - 1) / kHugePage * kHugePage);
  if (hot <= kHugeUpTo) madvise(next_, hot, MADV_HUGEPAGE);
  char* again = next_ + hot;
  for (size_t i = 0; i < shape.chunks; ++i) {
    chunks_.push_back(std::make_unique<Chunk>(take(shape.out_size), again, shape.out_size));
    again += aligned(shape.out_size);
  }
  for (size_t i = 0; i < shape.buffers; ++i) {
    blocks_.push_back(take(io::Input::kSize + io::Input::kSlack));
  }
  return true;
}

char* Memory::take(size_t n) {
  char* p = next_;
  next_ += aligned(n);
  return p;
}

void Pool::fill(Memory& memory, unsigned threads) {
  for (auto& c : memory.chunks()) chunks_.push_back(c.get());
  blocks_.resize(threads);
  size_t i = 0;
  for (char* block : memory.blocks()) blocks_[i++ % threads].push_back(block);
}

char* Pool::take_block(unsigned me) {
  if (blocks_[me].empty()) {
    for (std::vector<char*>& other : blocks_) {
      if (!other.empty()) {
        blocks_[me].push_back(other.front());
        other.erase(other.begin());
        break;
      }
    }
  }
  char* block = blocks_[me].back();
  blocks_[me].pop_back();
  return block;
}

}  // namespace parallel
