// The result codes of the master key and the compiler: every code that NT_KEYLINK, the
// master-key session, the instruction-set compiler and the compiler library return, in one
// list.
#pragma once

namespace masterkey {

inline constexpr int kEmptyArgument = -46;              // a missing text, output or data pointer
inline constexpr int kMasterKeyLibraryMissing = -160;   // NT_KEYLINK cannot be loaded, or lacks an entry
inline constexpr int kMasterKeyLockUnavailable = -161;  // the master-key lock cannot be taken

}  // namespace masterkey

// The instruction-set compiler and the operations built on it.
namespace masterkey::compiler {

inline constexpr int kOk = 0;
inline constexpr int kConstantOutOfRange = -3;       // constant of an assignment or move not in 0..255
inline constexpr int kNoRegister = -11;              // a piece that must be a register (or number) is not
inline constexpr int kTooManyStatements = -20;       // more than 8 statements where one block is made
inline constexpr int kEmptyExpression = -46;         // raised by the callers for an empty argument
inline constexpr int kEmptyText = -98;               // raised by the callers for an empty text
inline constexpr int kNoAssignmentSign = -101;       // assignment without "="
inline constexpr int kNoOperator = -102;             // nothing of "+-^|&<>" after the "="
inline constexpr int kNoMoveSign = -103;             // move (or empty statement) without "="
inline constexpr int kBothOperandsConstant = -174;
inline constexpr int kFirstOperandConstant = -175;   // subtract and rotations need a register first
inline constexpr int kNoComparison = -301;           // message only; the dispatch never raises it
inline constexpr int kNoTo = -302;                   // conditional jump without "to" after the comparison
inline constexpr int kNoGoto = -303;                 // message only; the dispatch never raises it
inline constexpr int kJumpConstantOutOfRange = -973; // compared constant not in 0..3
inline constexpr int kJumpOutOfRange = -974;         // conditional jump offset not in -7..7
inline constexpr int kGotoOutOfRange = -975;         // goto offset not in -127..127

// Refusals of input that does not fit the compiler's buffers (their message is the generic one).
inline constexpr int kStatementTooLong = -976;   // a statement before the last one over 49 characters
inline constexpr int kPieceTooLong = -977;       // a register, number or target piece over 19 characters
inline constexpr int kCodeBufferTooSmall = -978; // code buffer with no whole 8-byte half, or too few for the statements
inline constexpr int kTextTooLong = -979;        // a one-block text over 255 characters

}  // namespace masterkey::compiler
