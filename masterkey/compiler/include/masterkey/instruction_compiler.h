// Everything a caller of the instruction-set compiler needs.
#pragma once
#include "masterkey/compiler/compiled_length.h"
#include "masterkey/compiler/compiler_message.h"
#include "masterkey/compiler/instruction_code.h"
#include "masterkey/compiler/instruction_compiler.h"
#include "masterkey/compiler/module_compiler.h"
#include "masterkey/compiler/random_source.h"
#include "masterkey/result_codes.h"
#include "masterkey/compiler/simulated_registers.h"
