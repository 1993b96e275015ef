// The node model: ownership of children and attributes, lookups and edits.
#include <utility>

#include "builder/xml/xml.h"

namespace builder {

XmlNode::~XmlNode() {
  // Flatten the subtree into a work list so that no destructor recurses: each node is
  // destroyed only after its children have been moved out of it.
  std::vector<std::unique_ptr<XmlNode>> pending;
  pending.swap(children_);
  while (!pending.empty()) {
    std::unique_ptr<XmlNode> node = std::move(pending.back());
    pending.pop_back();
    for (std::unique_ptr<XmlNode>& child : node->children_) pending.push_back(std::move(child));
    node->children_.clear();
  }
}

XmlAttribute* XmlNode::attribute(const std::string& attributeName) const {
  for (const std::unique_ptr<XmlAttribute>& a : attributes_)
    if (a->name == attributeName) return a.get();
  return nullptr;
}

const char* XmlNode::attributeValue(const std::string& attributeName) const {
  const XmlAttribute* a = attribute(attributeName);
  return a ? a->value.c_str() : nullptr;
}

// Only the first attribute with that name is changed; any later duplicates keep their values.
XmlAttribute* XmlNode::setAttribute(const std::string& attributeName, const std::string& attributeValue) {
  if (XmlAttribute* a = attribute(attributeName)) {
    a->value = attributeValue;
    return a;
  }
  return appendAttribute(std::unique_ptr<XmlAttribute>(new XmlAttribute(attributeName, attributeValue)));
}

XmlAttribute* XmlNode::appendAttribute(std::unique_ptr<XmlAttribute> a) {
  if (!a) return nullptr;
  // The owner link is set here, and the returned pointer stays valid while the node keeps the
  // attribute, since the vector holds unique_ptrs.
  a->owner = this;
  attributes_.push_back(std::move(a));
  return attributes_.back().get();
}

XmlAttribute* XmlNode::attributeAt(int index) const {
  if (index < 0 || index >= attributeCount()) return nullptr;
  return attributes_[static_cast<size_t>(index)].get();
}

XmlNode* XmlNode::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

int XmlNode::indexOf(const XmlNode* node) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == node) return static_cast<int>(i);
  return -1;
}

XmlNode* XmlNode::nextSibling() const {
  // A parentless node such as the root has no sibling. Otherwise indexOf's linear search finds
  // this node, and child returns nullptr past the last one.
  if (!parent) return nullptr;
  int index = parent->indexOf(this);
  return index < 0 ? nullptr : parent->child(index + 1);
}

XmlNode* XmlNode::appendChild(std::unique_ptr<XmlNode> node) {
  if (!node) return nullptr;
  // The child's parent link is set here, and the vector of unique_ptrs takes ownership of it.
  node->parent = this;
  children_.push_back(std::move(node));
  return children_.back().get();
}

bool XmlNode::removeChild(XmlNode* node) {
  int index = indexOf(node);
  if (index < 0) return false;
  // Erasing the unique_ptr destroys the child and its subtree through the non-recursive
  // destructor, so the pointer that was passed in dangles afterwards.
  children_.erase(children_.begin() + index);
  return true;
}

bool XmlNode::swapChildren(XmlNode* a, XmlNode* b) {
  int ia = indexOf(a);
  int ib = indexOf(b);
  // Passing the same child twice succeeds and changes nothing.
  if (ia < 0 || ib < 0) return false;
  std::swap(children_[static_cast<size_t>(ia)], children_[static_cast<size_t>(ib)]);
  return true;
}

// name and value are kept; load clears them itself before it parses.
void XmlNode::clear() {
  children_.clear();
  attributes_.clear();
}

std::unique_ptr<XmlNode> XmlNode::create(const char* nodeName, const char* nodeValue) {
  // A null name or value becomes an empty string.
  return std::unique_ptr<XmlNode>(
      new XmlNode(nodeName ? nodeName : std::string(), nodeValue ? nodeValue : std::string()));
}

}  // namespace builder
