// setjmp and longjmp for libpng's and FreeType's error paths. They keep the registers that the
// calling convention preserves and unwind nothing.
.intel_syntax noprefix
.text

// Applies `general` and `vector` to each preserved register and its offset in the buffer.
.macro each_register general, vector
  .set slot, 0
  .irp register, rbx, rbp, rsi, rdi, r12, r13, r14, r15, r8, r9
    \general \register
    .set slot, slot + 8
  .endr
  .irp register, xmm6, xmm7, xmm8, xmm9, xmm10, xmm11, xmm12, xmm13, xmm14, xmm15
    \vector \register
    .set slot, slot + 16
  .endr
.endm

.macro keep register
  mov [rcx + slot], \register
.endm
.macro keep_vector register
  movups [rcx + slot], \register
.endm
.macro restore register
  mov \register, [rcx + slot]
.endm
.macro restore_vector register
  movups \register, [rcx + slot]
.endm

// r8 and r9 carry the caller's stack pointer and return address.
.globl _setjmp
_setjmp:
  lea r8, [rsp + 8]
  mov r9, [rsp]
  each_register keep, keep_vector
  xor eax, eax
  ret

.globl longjmp
longjmp:
  each_register restore, restore_vector
  mov eax, 1
  test edx, edx
  cmovnz eax, edx
  mov rsp, r8
  jmp r9

// The C library's header declares longjmp as an import.
.data
.globl __imp_longjmp
__imp_longjmp:
  .quad longjmp
