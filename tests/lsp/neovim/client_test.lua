-- Neovim's own LSP client against `kivdb lsp`, headless: open a description,
-- see the diagnostics of an edit come and go, format, complete, jump to a
-- FATHER and rename a node with its catalog keys. Any failed check ends
-- Neovim with status 1 and says which.
local kivdb = os.getenv('KIVDB')
local work = os.getenv('KIVDB_WORK')
local failures = 0

local function fail(message)
  io.stderr:write('neovim client test: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local function check(condition, message)
  if not condition then fail(message) end
end

local function wait(what, condition)
  if not vim.wait(10000, condition, 20) then fail('timed out waiting for ' .. what) end
end

local function run()
  check(kivdb and work, 'KIVDB and KIVDB_WORK must be set')
  -- Count what the server publishes, whatever the client does with it.
  local published = { count = 0, version = nil, diagnostics = {} }
  local default = vim.lsp.handlers['textDocument/publishDiagnostics']
  vim.lsp.handlers['textDocument/publishDiagnostics'] = function(err, result, ctx, config)
    published.count = published.count + 1
    published.version = result.version
    -- Only the checker's problems: the fit warnings are the fit exchange's
    -- to test (and the example's window is short of its Files page's need).
    published.diagnostics = vim.tbl_filter(function(d)
      return d.code ~= 'translation-fit' and d.code ~= 'window-size'
    end, result.diagnostics)
    return default(err, result, ctx, config)
  end

  local file = work .. '/Settings.KivDlg'
  vim.cmd('edit ' .. file)
  local buffer = vim.api.nvim_get_current_buf()
  local client_id = vim.lsp.start_client({
    name = 'kivdb',
    cmd = { kivdb, 'lsp', '--debounce', '50', '--path', work .. '/fr' },
    root_dir = work,
  })
  check(client_id, 'the server did not start')
  check(vim.lsp.buf_attach_client(buffer, client_id), 'the client did not attach')
  wait('the first diagnostics', function() return published.count >= 1 end)
  check(#published.diagnostics == 0, 'the example has diagnostics: ' .. vim.inspect(published.diagnostics))

  -- Diagnostics after an edit, and gone once it is undone.
  local height = vim.api.nvim_buf_get_lines(buffer, 3, 4, true)[1]
  check(height == '  HEIGHT = 455;', 'unexpected line 4: ' .. height)
  vim.api.nvim_buf_set_lines(buffer, 3, 4, true, { '  HEIGHT = 455' })
  wait('a diagnostic of the edit', function() return #published.diagnostics > 0 end)
  local diagnostic = published.diagnostics[1]
  check(diagnostic.message:find('expected') ~= nil, 'unexpected message: ' .. diagnostic.message)
  local broken_version = published.version
  vim.api.nvim_buf_set_lines(buffer, 3, 4, true, { height })
  wait('the diagnostics to clear', function() return #published.diagnostics == 0 end)
  check(published.version > broken_version, 'the cleared diagnostics carry no newer version')

  -- Formatting gives the canonical form.
  vim.api.nvim_buf_set_lines(buffer, 3, 4, true, { '  HEIGHT=455 ;' })
  vim.lsp.buf.formatting_sync(nil, 5000)
  local formatted = vim.api.nvim_buf_get_lines(buffer, 3, 4, true)[1]
  check(formatted == height, 'formatting gave: ' .. formatted)

  -- Completion in a FATHER value offers the file's node names.
  local father_line = 33  -- 0-based: "  FATHER = Identity;" of NameLabel
  check(vim.api.nvim_buf_get_lines(buffer, father_line, father_line + 1, true)[1] == '  FATHER = Identity;',
        'unexpected FATHER line')
  local position = { textDocument = { uri = vim.uri_from_bufnr(buffer) }, position = { line = father_line, character = 11 } }
  local answers = vim.lsp.buf_request_sync(buffer, 'textDocument/completion', position, 5000)
  local labels = {}
  for _, answer in pairs(answers or {}) do
    for _, item in ipairs(answer.result or {}) do labels[item.label] = true end
  end
  check(labels['Identity'] and labels['Pages'] and not labels['NameLabel'],
        'completion of a FATHER gave: ' .. vim.inspect(vim.tbl_keys(labels)))

  -- Jump from the FATHER value to its block.
  vim.api.nvim_win_set_cursor(0, { father_line + 1, 13 })
  vim.lsp.buf.definition()
  wait('the jump to the block', function() return vim.api.nvim_win_get_cursor(0)[1] == 24 end)
  check(vim.api.nvim_get_current_line() == 'KivDlgFrame Identity', 'the jump landed on: ' .. vim.api.nvim_get_current_line())

  -- Rename the node: its block, its children's FATHER, its catalog keys.
  vim.api.nvim_win_set_cursor(0, { 24, 14 })
  vim.lsp.buf.rename('Who')
  wait('the rename', function() return vim.api.nvim_get_current_line() == 'KivDlgFrame Who' end)
  local fathers = 0
  for _, line in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, true)) do
    if line == '  FATHER = Who;' then fathers = fathers + 1 end
    check(line ~= '  FATHER = Identity;', 'a FATHER was not renamed')
  end
  check(fathers == 4, 'renamed FATHER statements: ' .. fathers)
  for _, catalog in ipairs({ work .. '/Settings.KivMsg', work .. '/fr/Settings.KivMsg' }) do
    local catalog_buffer = vim.fn.bufnr(catalog)
    check(catalog_buffer > 0, 'the rename did not edit ' .. catalog)
    local text = table.concat(vim.api.nvim_buf_get_lines(catalog_buffer, 0, -1, true), '\n')
    check(text:find('Pages.General.Who.NameLabel.Title', 1, true) ~= nil, 'keys not renamed in ' .. catalog)
    check(text:find('Identity.', 1, true) == nil, 'a key kept the old name in ' .. catalog)
  end

  vim.lsp.stop_client(client_id)
  wait('the server to stop', function() return vim.lsp.get_client_by_id(client_id) == nil end)
end

local ok, message = pcall(run)
if not ok then fail(tostring(message)) end
vim.cmd('qall!')
