// Browser tests of the subscriber editor on the demo data: a new subscriber whose
// municipality is picked in the search dialog, an invalid CNPJ refused on its group, a
// CPF/CNPJ pasted as the lists show it, and the editor's layout on a phone and a laptop.
//   node assinantes_ed.e2e.mjs <vendrasol> <vendrasol-criptografa> <source tree>
import assert from 'node:assert/strict';
import {
  abre, abreNavegador, entra, errosDoConsole, executaTestes, iniciaAplicacao, livre, parado, semRolagemLateral,
} from './aplicacao.mjs';

const [vendrasol, criptografa, raiz] = process.argv.slice(2);
const app = await iniciaAplicacao({ vendrasol, criptografa, raiz });
const browser = await abreNavegador();

const tests = [];
const test = (name, body) => tests.push({ name, body });

// Writes `texto` into an edit (typed key by key when `tecla`) and leaves it, waiting for
// the change event that an edit with a change handler then sends.
async function preenche(page, seletor, texto, { tecla = false } = {}) {
  await livre(page);
  if (tecla) await page.type(seletor, texto);
  else await page.fill(seletor, texto);
  await page.$eval(seletor, (edit) => edit.blur());
  await livre(page);
}

// The administrator on the editor of the subscriber the list finds with `busca`.
async function editaAssinante(page, busca) {
  if (await page.$('[data-vs-pagina="Assinantes"]')) await livre(page);
  else await abre(page, 'Assinantes');
  await page.fill('#tabAssinantes_filter input', busca);
  await page.waitForFunction(() => document.querySelectorAll('#tabAssinantes tbody button').length === 2);
  await page.click('#tabAssinantes button[data-original-title="Editar"]');
  await page.waitForSelector('[data-vs-pagina="Assinantes_Ed"]', { state: 'attached' });
  await livre(page);
}

// The administrator on a new, empty subscriber editor.
async function novoAssinante() {
  const page = await browser.newPage();
  page.on('dialog', (dialog) => dialog.dismiss());  // a browser alert here is a failure of its own
  await entra(page, app.base, 'admin', 'admin123');
  await abre(page, 'Assinantes');
  await page.click('#vsNovoAssinante');
  await page.waitForSelector('[data-vs-pagina="Assinantes_Ed"]', { state: 'attached' });
  await livre(page);
  assert.equal(await page.inputValue('#EDTASS_CODIGO'), '');
  assert.equal(await page.$eval('#EDTASS_STATUS', (s) => s.options[s.selectedIndex].text), 'Ativo');
  return page;
}

test('a new subscriber is saved with the municipality picked in the search', async () => {
  const page = await novoAssinante();
  await preenche(page, '#EDTASS_NOME', 'Emporio Curitibano Ltda');
  await preenche(page, '#EDTASS_FANTASIA', 'Emporio');
  // The key-up script keeps the digits.
  await preenche(page, '#EDTASS_CPFCNPJ', '11.222.333/0001-81', { tecla: true });
  assert.equal(await page.inputValue('#EDTASS_CPFCNPJ'), '11222333000181');
  await page.type('#EDTASS_TELEFONE1', '41 33334444');  // 11 characters: the edit's limit

  await livre(page);
  await page.click('#BTNBUSCARMUNICIPIO');
  await page.waitForSelector('#ModalBuscaMunicipio.show');
  await page.fill('#psqMunicipio_filter input', 'curitiba');
  await page.waitForFunction(() => {
    const linhas = [...document.querySelectorAll('#psqMunicipio tbody tr')].map((tr) => tr.innerText);
    return linhas.length === 2 && linhas.every((linha) => linha.includes('Curitiba'));  // and Curitibanos
  });
  await page.click('#psqMunicipio tbody tr:has-text("4106902") td:nth-child(2) a');
  await page.waitForSelector('#ModalBuscaMunicipio', { state: 'hidden' });
  await page.waitForFunction(() => document.getElementById('EDTMUN_NOME').value === 'Curitiba');
  assert.equal(await page.inputValue('#EDTMUN_CODIGO'), '4106902');
  assert.equal(await page.inputValue('#EDTMUN_UF'), 'PR');

  await livre(page);
  await page.click('#BTNSALVAR');
  await page.waitForSelector('[data-vs-pagina="Assinantes"]', { state: 'attached' });
  const codigo = app.valor("SELECT ASS_CODIGO FROM ASSINANTES WHERE ASS_FANTASIA = 'EMPORIO'");
  assert.equal(codigo, '27');
  assert.equal(app.valor(`SELECT CONCAT_WS('|', ASS_NOME, ASS_CPFCNPJ, ASS_TELEFONE1, MUN_CODIGO, ASS_STATUS)
    FROM ASSINANTES WHERE ASS_CODIGO = ${codigo}`), 'EMPORIO CURITIBANO LTDA|11222333000181|4133334444|4106902|1');
  await page.close();
});

test('an invalid CNPJ is refused with its message on its group', async () => {
  const antes = app.valor('SELECT COUNT(*) FROM ASSINANTES');
  const page = await novoAssinante();
  await preenche(page, '#EDTASS_NOME', 'Loja Qualquer');
  await preenche(page, '#EDTASS_FANTASIA', 'Qualquer');
  await preenche(page, '#EDTASS_CPFCNPJ', '11222333000182');
  await livre(page);
  await page.click('#BTNSALVAR');
  await page.waitForSelector('[data-notify="container"]');
  assert.match(await page.textContent('[data-notify="container"]'), /CPF\/CNPJ informado é inválido/);
  assert.match(await page.getAttribute('[data-notify="container"]', 'class'), /alert-danger/);
  assert.equal(await page.getAttribute('#dvASS_CPFCNPJ', 'class'), 'form-group has-error');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'EDTASS_CPFCNPJ');
  assert.equal(app.valor('SELECT COUNT(*) FROM ASSINANTES'), antes);

  // Changing the number takes the mark away.
  await page.fill('#EDTASS_CPFCNPJ', '11222333000181');
  await page.focus('#EDTASS_NOME');
  await page.waitForFunction(() => document.getElementById('dvASS_CPFCNPJ').className === 'form-group');
  await page.close();
});

// The browser cuts a pasted text at the edit's 14 characters before any script sees it:
// the punctuation must go first. Subscriber 17, a person whose record the editor accepts
// as loaded, takes a company's number.
test('a CPF/CNPJ or telephone pasted or typed as the lists show it is taken whole as its digits', async () => {
  await browser.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: app.base });
  const page = await browser.newPage();
  page.on('dialog', (dialog) => dialog.dismiss());  // a browser alert here is a failure of its own
  const erros = errosDoConsole(page);
  await entra(page, app.base, 'admin', 'admin123');
  const casos = [[1366, '17.674.936/0001-09', '17674936000109'], [390, '38.349.667/0001-77', '38349667000177']];
  for (const [largura, colado, digitos] of casos) {
    await page.setViewportSize({ width: largura, height: 844 });
    await editaAssinante(page, 'carlos eduardo');
    assert.equal(await page.inputValue('#EDTASS_CPFCNPJ'), app.valor('SELECT ASS_CPFCNPJ FROM ASSINANTES WHERE ASS_CODIGO = 17'));
    await page.evaluate((texto) => navigator.clipboard.writeText(texto), colado);
    await page.click('#EDTASS_CPFCNPJ');
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Control+V');
    assert.equal(await page.inputValue('#EDTASS_CPFCNPJ'), digitos);
    assert.equal(await page.$eval('#EDTASS_CPFCNPJ', (el) => el.validationMessage), '');
    await livre(page);
    await page.click('#BTNSALVAR');
    await page.waitForSelector('[data-vs-pagina="Assinantes"]', { state: 'attached' });
    assert.equal(app.valor('SELECT ASS_CPFCNPJ FROM ASSINANTES WHERE ASS_CODIGO = 17'), digitos);
  }

  // Typed key by key, a CPF's dots and hyphen never reach the edit.
  await editaAssinante(page, 'carlos eduardo');
  await page.fill('#EDTASS_CPFCNPJ', '');
  await page.type('#EDTASS_CPFCNPJ', '599.509.438-68');
  assert.equal(await page.inputValue('#EDTASS_CPFCNPJ'), '59950943868');
  assert.equal(await page.$eval('#EDTASS_CPFCNPJ', (el) => el.validationMessage), '');
  // A telephone number pasted as the subscriber list shows it, from abroad, or with
  // non-breaking hyphens: its digits, without the country code that would not fit. One
  // too long goes in whole, never cut, and the save refuses it on its group.
  await page.click('#EDTASS_TELEFONE3');  // leaving the CPF/CNPJ sends its change: keys wait for its answer
  await livre(page);
  const telefones = [['(31)93536-8615', '31935368615'], ['+55 (31) 93536-8615', '31935368615'],
    ['(31) 93536\u20118615', '31935368615'], ['+1 (212) 555-0100 22', '1212555010022']];
  for (const [colado, digitos] of telefones) {
    await page.evaluate((texto) => navigator.clipboard.writeText(texto), colado);
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Control+V');
    assert.equal(await page.inputValue('#EDTASS_TELEFONE3'), digitos, colado);
  }
  await page.click('#BTNSALVAR');
  await page.waitForFunction(() => document.getElementById('dvASS_TELEFONE3').classList.contains('has-error'));
  await page.waitForSelector('text=Telefone 3 informado tem dígitos demais');
  assert.equal(app.valor('SELECT ASS_TELEFONE3 FROM ASSINANTES WHERE ASS_CODIGO = 17'), '');
  await livre(page);
  await page.keyboard.press('Backspace');  // the focus is back on the number: mending it takes the mark away
  assert.equal(await page.$eval('#dvASS_TELEFONE3', (el) => el.classList.contains('has-error')), false);
  assert.deepEqual(erros, []);
  await page.close();
});

// Whether two rectangles share any point.
const sobrepoe = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const retangulo = (page, seletor) => page.$eval(seletor, (e) => e.getBoundingClientRect().toJSON());

// At both widths: no sideways scroll; the short fields show their whole text; name and trade
// name share a row on a laptop and take one each on a phone; a failed check's notification
// covers neither the first fields, nor the field it names, nor the address's below; a refused
// number's field comes into view below the fixed top bar; the municipality search's pager
// stays inside its dialog.
test('the editor fits a 390 px phone and a 1366 px laptop', async () => {
  const page = await browser.newPage();
  page.on('dialog', (dialog) => dialog.dismiss());
  const erros = errosDoConsole(page);
  await entra(page, app.base, 'admin', 'admin123');
  for (const largura of [1366, 390]) {
    await page.setViewportSize({ width: largura, height: largura > 400 ? 768 : 844 });
    await editaAssinante(page, 'horizonte bebidas');
    await semRolagemLateral(page, `the editor at ${largura} px`);
    const cortados = await page.$$eval('.vs-editor input.form-control', (edits) => edits
      .filter((e) => e.maxLength > 0 && e.maxLength <= 15 && e.scrollWidth > e.clientWidth).map((e) => e.id));
    assert.deepEqual(cortados, [], `${largura} px: fields that cut their text`);
    const [nome, fantasia, logradouro] = await Promise.all(['#dvASS_NOME', '#dvASS_FANTASIA', '#EDTASS_ENDERECO']
      .map((seletor) => retangulo(page, seletor)));
    if (largura > 400) {
      assert.ok(Math.abs(nome.top - fantasia.top) < 1 && nome.right <= fantasia.left, 'name and trade name side by side');
    } else {
      assert.ok(fantasia.top >= nome.bottom, 'the trade name below the name');
      assert.ok(Math.abs(nome.width - fantasia.width) < 1 && nome.width >= logradouro.width, 'each a whole row');
    }

    await page.fill('#EDTASS_NOME', '');
    await livre(page);
    await page.click('#BTNSALVAR');
    const aviso = page.locator('[data-notify="container"]', { hasText: 'Informe o Nome/Razão Social' });
    await aviso.waitFor();
    await page.waitForFunction(() => document.activeElement.id === 'EDTASS_NOME');
    await parado(page, '[data-notify="container"]');
    const caixa = await aviso.boundingBox();
    const notificacao = { left: caixa.x, top: caixa.y, right: caixa.x + caixa.width, bottom: caixa.y + caixa.height };
    for (const campo of ['#EDTASS_CODIGO', '#EDTASS_CPFCNPJ', '#EDTASS_NOME', '#EDTASS_NUMERO',
      '#EDTASS_COMPLEMENTO'])
      assert.ok(!sobrepoe(notificacao, await retangulo(page, campo)), `${largura} px: the notification covers ${campo}`);
    await page.click('[data-notify="container"] [data-notify="dismiss"]');

    await page.fill('#EDTASS_NOME', 'Distribuidora de Bebidas Horizonte Ltda');
    await page.fill('#EDTMUN_CODIGO', '31,5');
    await page.evaluate(() => {  // the code's field under the top bar, the button in reach
      window.scrollBy(0, document.getElementById('EDTMUN_CODIGO').getBoundingClientRect().top - 20);
    });
    await livre(page);
    await page.$eval('#BTNSALVAR', (botao) => botao.click());
    // The field has had the focus since it was filled: wait for the server's refusal.
    await livre(page);
    await page.waitForFunction(() => document.activeElement.id === 'EDTMUN_CODIGO');
    const barra = await retangulo(page, '.main-header');
    assert.ok((await retangulo(page, '#EDTMUN_CODIGO')).top >= barra.bottom, `${largura} px: the field under the top bar`);
    assert.equal(await page.$eval('#EDTMUN_CODIGO', (el) => el.validationMessage), 'Digite um número inteiro, só com algarismos.');
    await page.fill('#EDTMUN_CODIGO', '3106200');

    await livre(page);
    await page.click('#BTNBUSCARMUNICIPIO');
    await page.waitForSelector('#ModalBuscaMunicipio.show');
    await page.waitForSelector('#psqMunicipio tbody a');
    await parado(page, '#ModalBuscaMunicipio');
    const [pager, dialogo] = await page.evaluate(() => ['#psqMunicipio_paginate ul', '#ModalBuscaMunicipio .modal-content']
      .map((seletor) => document.querySelector(seletor).getBoundingClientRect().toJSON()));
    assert.ok(pager.left >= dialogo.left && pager.right <= dialogo.right, `${largura} px: the pager leaves its dialog`);
    await page.click('#ModalBuscaMunicipio button.close');
    await page.waitForSelector('#ModalBuscaMunicipio', { state: 'hidden' });
    await livre(page);
    await page.click('#BTNCANCELAR');
    await page.waitForSelector('[data-vs-pagina="Assinantes"]', { state: 'attached' });
  }
  assert.deepEqual(erros, []);
  await page.close();
});

await executaTestes(tests, { app, navegador: browser });
