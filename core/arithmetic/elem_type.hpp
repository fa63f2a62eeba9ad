// The element types of the flat-array algorithms (arithmetic, histograms):
// the integer classes of 8 to 32 bits and double.
#ifndef TALMO_CORE_ELEM_TYPE_HPP
#define TALMO_CORE_ELEM_TYPE_HPP

namespace talmo {

enum class ElemType { UInt8, Int8, UInt16, Int16, UInt32, Int32, Double };

}  // namespace talmo

#endif
